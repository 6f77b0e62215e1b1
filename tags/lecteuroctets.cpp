#include "tags/lecteuroctets.h"

#include <algorithm>

std::unique_ptr<LecteurOctets> LecteurOctets::Ouvrir(const QString& cheminNatif) {
  auto fichier = std::make_unique<QFile>(cheminNatif);
  if (!fichier->open(QIODevice::ReadOnly)) return nullptr;
  std::unique_ptr<LecteurOctets> lecteur(new LecteurOctets());
  lecteur->taille = fichier->size();
  lecteur->tete = fichier->read(std::min(TailleTete, lecteur->taille));
  if (lecteur->tete.size() != std::min(TailleTete, lecteur->taille)) throw ErreurLecture();
  lecteur->fichier = std::move(fichier);
  return lecteur;
}

LecteurOctets::LecteurOctets(QByteArray octets) : tete(std::move(octets)), taille(tete.size()) {}

QByteArray LecteurOctets::Lire(qint64 position, qint64 nombre) {
  if (position < 0 || nombre <= 0 || position >= taille) return {};
  nombre = std::min(nombre, taille - position);
  if (!fichier || position + nombre <= tete.size()) return tete.mid(position, nombre);
  if (!fichier->seek(position)) throw ErreurLecture();
  QByteArray octets = fichier->read(nombre);
  if (octets.size() != nombre) throw ErreurLecture();
  return octets;
}

std::optional<uint8_t> LecteurOctets::Octet(qint64 position) {
  if (position < 0 || position >= taille) return std::nullopt;
  if (position < tete.size()) return static_cast<uint8_t>(tete[position]);
  const QByteArray octet = Lire(position, 1);
  return static_cast<uint8_t>(octet[0]);
}

bool LecteurOctets::Egal(qint64 position, QByteArrayView motif) {
  if (position < 0 || position > taille || motif.size() > taille - position) return false;
  return Lire(position, motif.size()) == motif;
}

QByteArray LecteurOctets::JusquAZero(qint64 position, qint64 maximum) {
  const QByteArray octets = Lire(position, maximum);
  const qsizetype zero = octets.indexOf('\0');
  return zero < 0 ? octets : octets.left(zero);
}
