#pragma once
// Shared by the readers of tagged formats (FLAC, Ogg, TwinVQ, APE, ASF): numbers read from
// bytes, the cut every value goes through, and a view over runs of file bytes.
#include <QByteArray>
#include <QString>
#include <algorithm>
#include <optional>
#include <vector>

#include "tags/lecteuroctets.h"
#include "tags/texte.h"

// The bytes a value may need for its 254 characters: UTF-8 takes at most 3 bytes per UTF-16
// unit; 3 more still leave enough once a sequence cut at the end is dropped.
inline constexpr qint64 OctetsMaxValeur = 3 * LongueurMaxValeur + 3;

// Little-endian and big-endian numbers at `position`; nothing when the bytes are short.
inline std::optional<quint64> NombreLe(QByteArrayView octets, qsizetype position, int taille) {
  if (position < 0 || octets.size() - position < taille) return std::nullopt;
  quint64 nombre = 0;
  for (int i = taille - 1; i >= 0; --i) nombre = nombre << 8 | static_cast<uint8_t>(octets[position + i]);
  return nombre;
}
inline std::optional<quint64> NombreBe(QByteArrayView octets, qsizetype position, int taille) {
  if (position < 0 || octets.size() - position < taille) return std::nullopt;
  quint64 nombre = 0;
  for (int i = 0; i < taille; ++i) nombre = nombre << 8 | static_cast<uint8_t>(octets[position + i]);
  return nombre;
}

// Bytes of a value read only in part may end inside a UTF-8 sequence; that unfinished
// sequence is dropped so that the decoding judges only whole characters.
inline QByteArray SansSequenceCoupee(QByteArray octets) {
  for (qsizetype i = octets.size() - 1, vus = 0; i >= 0 && vus < 4; --i, ++vus) {
    const auto octet = static_cast<uint8_t>(octets[i]);
    if ((octet & 0xC0) == 0x80) continue;  // continuation byte: look further back
    const qsizetype attendus = octet >= 0xF0 ? 4 : octet >= 0xE0 ? 3 : octet >= 0xC0 ? 2 : 1;
    if (octets.size() - i < attendus) octets.truncate(i);
    break;
  }
  return octets;
}

// One run of bytes made of runs of the file (an Ogg packet spread over pages, or a single
// block), read through a small window so that walking short fields costs few reads.
class SuiteOctets {
 public:
  explicit SuiteOctets(LecteurOctets& fichier) : fichier(fichier) {}

  // Appends the file bytes [positionFichier, positionFichier + longueur), cut at the end
  // of the file; a run that follows the previous one in the file extends it.
  void Ajouter(qint64 positionFichier, qint64 longueur) {
    if (positionFichier < 0 || positionFichier >= fichier.Taille() || longueur <= 0) return;
    longueur = std::min(longueur, fichier.Taille() - positionFichier);
    if (!morceaux.empty()) {
      Morceau& dernier = morceaux.back();
      if (dernier.PositionFichier + dernier.Longueur == positionFichier) {
        dernier.Longueur += longueur;
        taille += longueur;
        return;
      }
    }
    morceaux.push_back({positionFichier, taille, longueur});
    taille += longueur;
  }

  qint64 Taille() const { return taille; }

  // Up to `nombre` bytes from `position` (fewer near the end); throws ErreurLecture.
  QByteArray Lire(qint64 position, qint64 nombre) {
    if (position < 0 || nombre <= 0 || position >= taille) return {};
    nombre = std::min(nombre, taille - position);
    const qint64 finFenetre = debutFenetre + fenetre.size();
    if (position >= debutFenetre && nombre <= finFenetre - position)
      return fenetre.mid(position - debutFenetre, nombre);
    if (nombre > TailleFenetre) return LireMorceaux(position, nombre);
    fenetre = LireMorceaux(position, std::min(TailleFenetre, taille - position));
    debutFenetre = position;
    return fenetre.left(nombre);
  }

  // A little-endian number of `octets` bytes at `position`; nothing when the run ends first.
  std::optional<quint64> NombreLe(qint64 position, int octets) {
    return ::NombreLe(Lire(position, octets), 0, octets);
  }

 private:
  static constexpr qint64 TailleFenetre = 4096;

  struct Morceau {
    qint64 PositionFichier;
    qint64 Debut;  // where it starts in the run
    qint64 Longueur;
  };

  QByteArray LireMorceaux(qint64 position, qint64 nombre) {
    QByteArray octets;
    auto morceau = std::upper_bound(morceaux.begin(), morceaux.end(), position,
                                    [](qint64 p, const Morceau& m) { return p < m.Debut; });
    if (morceau == morceaux.begin()) return octets;
    for (--morceau; morceau != morceaux.end() && octets.size() < nombre; ++morceau) {
      const qint64 decalage = std::max<qint64>(0, position + octets.size() - morceau->Debut);
      const qint64 voulus = std::min(nombre - octets.size(), morceau->Longueur - decalage);
      const QByteArray lus = fichier.Lire(morceau->PositionFichier + decalage, voulus);
      octets += lus;
      if (lus.size() < voulus) break;
    }
    return octets;
  }

  LecteurOctets& fichier;
  std::vector<Morceau> morceaux;
  qint64 taille = 0;
  QByteArray fenetre;
  qint64 debutFenetre = 0;
};
