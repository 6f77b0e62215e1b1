/*
 * Turns the settings file into a list of lines, loaded once at construction and consumed by
 * position, and builds the same format in memory before one write to disk. A file that cannot be
 * opened leaves the list empty, so each read returns nothing.
 */
#include "settings/lignesreglages.h"

#include <QFile>
#include <QSaveFile>

LecteurLignes::LecteurLignes(const QString& cheminNatif) {
  QFile fichier(cheminNatif);
  if (!fichier.open(QIODevice::ReadOnly)) return;
  const QString texte = QString::fromUtf8(fichier.readAll());
  lignes = texte.split(QLatin1Char('\n'));
  // The last line ends with CR LF: what follows it is no value.
  if (!lignes.isEmpty() && lignes.last().isEmpty()) lignes.removeLast();
  for (QString& ligne : lignes)
    if (ligne.endsWith(QLatin1Char('\r'))) ligne.chop(1);
}

std::optional<QString> LecteurLignes::Texte() {
  if (position >= lignes.size()) return std::nullopt;
  return lignes[position++];
}

// A refused line is not consumed: position moves on only after the range check. Reading as 64 bits
// lets an oversized number be compared, not wrapped: 3000000000 exceeds a maximum of 2147483647
// and is refused.
std::optional<int> LecteurLignes::Entier(int minimum, int maximum) {
  if (position >= lignes.size()) return std::nullopt;
  bool nombre = false;
  const qint64 valeur = lignes[position].trimmed().toLongLong(&nombre);
  if (!nombre || valeur < minimum || valeur > maximum) return std::nullopt;
  ++position;
  return static_cast<int>(valeur);
}

void EcrivainLignes::Entier(qint64 valeur) {
  contenu += (valeur < 0 ? QByteArray::number(valeur) : QByteArray(" ") + QByteArray::number(valeur)) + " \r\n";
}

void EcrivainLignes::Texte(const QString& valeur) {
  // A line break inside a value would shift every later line.
  QString ligne = valeur;
  ligne.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
  contenu += ligne.toUtf8() + "\r\n";
}

bool EcrivainLignes::Enregistrer(const QString& cheminNatif) const {
  QSaveFile fichier(cheminNatif);
  if (!fichier.open(QIODevice::WriteOnly)) return false;
  if (fichier.write(contenu) != contenu.size()) {
    fichier.cancelWriting();
    return false;
  }
  return fichier.commit();
}
