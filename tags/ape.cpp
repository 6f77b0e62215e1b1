// APEv2 tags and the formats that carry them at their end.
#include <optional>

#include "tags/formats.h"
#include "tags/id3.h"
#include "tags/texte.h"
#include "tags/valeurs.h"

namespace {

constexpr qint64 TaillePied = 32;
constexpr qint64 TailleId3v1 = 128;
constexpr quint64 MaxItems = 1024;
constexpr qint64 MaxCle = 255;

// Item flags bits 1-2: 0 for UTF-8 text (1 binary, 2 external link).
constexpr quint64 GenreItem = 0x06;

// The footer is the last 32 bytes of the file, or the 32 bytes before an ID3v1 tag.
std::optional<qint64> PositionPiedApe(LecteurOctets& fichier) {
  const qint64 taille = fichier.Taille();
  if (fichier.Egal(taille - TaillePied, "APETAGEX")) return taille - TaillePied;
  const qint64 avantId3v1 = taille - TailleId3v1 - TaillePied;
  if (fichier.Egal(taille - TailleId3v1, "TAG") && fichier.Egal(avantId3v1, "APETAGEX")) return avantId3v1;
  return std::nullopt;
}

// A text item may hold several values split by zero bytes: the first one counts.
QString ValeurItem(SuiteOctets& items, qint64 position, qint64 longueur) {
  QByteArray octets = items.Lire(position, std::min(longueur, OctetsMaxValeur));
  const qsizetype zero = octets.indexOf('\0');
  if (zero >= 0) octets.truncate(zero);
  else if (longueur > octets.size()) octets = SansSequenceCoupee(octets);
  return Valeur(DecoderUtf8(octets));
}

struct FormatApe {
  QLatin1StringView Extension;
  QByteArrayView Signatures[2];  // empty: none to check
  bool ParId3;                   // without APE title or artist, the ID3 path; else the file name
};

const FormatApe FormatsApe[] = {
    {QLatin1StringView(".APE"), {"MAC"}, false},
    // Musepack SV7 and older begin "MP+", SV8 "MPCK".
    {QLatin1StringView(".MPC"), {"MP+", "MPCK"}, true},
    {QLatin1StringView(".MP+"), {"MP+", "MPCK"}, true},
    {QLatin1StringView(".OFR"), {"OFR"}, true},
    {QLatin1StringView(".PAC"), {"LPAC"}, true},
    {QLatin1StringView(".AAC"), {"AAC"}, true},
    {QLatin1StringView(".RKA"), {"RKA"}, true},
    {QLatin1StringView(".SHN"), {}, true},
    {QLatin1StringView(".LA"), {"LA"}, true},
    {QLatin1StringView(".WV"), {}, true},
};

bool SignatureAdmise(LecteurOctets& fichier, const FormatApe& format) {
  bool aucune = true;
  for (const QByteArrayView signature : format.Signatures) {
    if (signature.isEmpty()) continue;
    aucune = false;
    if (fichier.Egal(0, signature)) return true;
  }
  return aucune;
}

}  // namespace

void LireTagApe(Lecture& lecture) {
  LecteurOctets& fichier = lecture.Fichier;
  lecture.TitreModule.clear();
  lecture.ArtisteLu.clear();
  const auto pied = PositionPiedApe(fichier);
  if (!pied) return;
  // Footer: "APETAGEX", version, tag size (items and footer, not the header), item count.
  const QByteArray octetsPied = fichier.Lire(*pied, TaillePied);
  const auto tailleTag = NombreLe(octetsPied, 12, 4);
  const auto nombre = NombreLe(octetsPied, 16, 4);
  if (!tailleTag || !nombre || *tailleTag < quint64(TaillePied)) return;
  const quint64 tailleItems = *tailleTag - TaillePied;
  if (tailleItems > quint64(*pied)) return;
  SuiteOctets items(fichier);
  items.Ajouter(*pied - qint64(tailleItems), qint64(tailleItems));

  // Each item: 32-bit value size, 32-bit flags, the key ending with a zero byte, the value.
  std::optional<QString> titre, artiste;
  qint64 position = 0;
  const quint64 maximum = std::min(*nombre, MaxItems);
  for (quint64 i = 0; i < maximum && !(titre && artiste); ++i) {
    const QByteArray entete = items.Lire(position, 8 + MaxCle + 1);
    const auto longueur = NombreLe(entete, 0, 4);
    const auto drapeaux = NombreLe(entete, 4, 4);
    const qsizetype zero = entete.indexOf('\0', 8);
    if (!longueur || !drapeaux || zero < 0) break;
    const QByteArray cle = entete.mid(8, zero - 8);
    position += zero + 1;
    if (*longueur > quint64(items.Taille() - position)) break;
    if ((*drapeaux & GenreItem) == 0) {
      if (!titre && cle.compare("title", Qt::CaseInsensitive) == 0)
        titre = ValeurItem(items, position, qint64(*longueur));
      else if (!artiste && cle.compare("artist", Qt::CaseInsensitive) == 0)
        artiste = ValeurItem(items, position, qint64(*longueur));
    }
    position += qint64(*longueur);
  }
  lecture.TitreModule = titre.value_or(QString());
  lecture.ArtisteLu = artiste.value_or(QString());
}

QString LireApe(Lecture& lecture, const QString& extension) {
  const QString nom = extension.toUpper();
  const FormatApe* format = nullptr;
  for (const FormatApe& candidat : FormatsApe)
    if (nom == candidat.Extension) format = &candidat;
  if (format && !SignatureAdmise(lecture.Fichier, *format)) return TitreErreur;
  LireTagApe(lecture);
  if (!lecture.TitreModule.isEmpty() || !lecture.ArtisteLu.isEmpty()) return AssemblerTitre(lecture);
  if (format && !format->ParId3) return AssemblerTitre(lecture);
  return TitreParId3(lecture);
}
