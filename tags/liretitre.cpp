#include "tags/liretitre.h"

#include <exception>
#include <optional>

#include "tags/formats.h"
#include "tags/id3.h"

namespace {

// A reader; `extension` is the matched extension, upper case with its dot (".IT").
using Lire = QString (*)(Lecture& lecture, const QString& extension);

struct Format {
  QLatin1StringView Extension;
  Lire Lecteur;
};

QString Module(Lecture& l, const QString& e) { return LireModule(l, e); }
QString Ape(Lecture& l, const QString& e) { return LireApe(l, e); }
QString Asf(Lecture& l, const QString& e) { return LireAsf(l, e); }
QString Id3(Lecture& l, const QString&) { return TitreParId3(l); }
QString Flac(Lecture& l, const QString&) { return LireFlac(l); }
QString Ogg(Lecture& l, const QString&) { return LireOgg(l); }
QString TwinVQ(Lecture& l, const QString&) { return LireTwinVQ(l); }
QString Wav(Lecture& l, const QString&) { return LireWav(l); }
QString Ym(Lecture& l, const QString&) { return LireYm(l); }
QString NomDuFichier(Lecture& l, const QString&) { return TitreDuFichier(l); }

// Compared on the last 5, then 4, then 3 characters of the path.
const Format Formats[] = {
    {QLatin1StringView(".FLAC"), Flac},
    {QLatin1StringView(".MP1"), Id3},  {QLatin1StringView(".MP2"), Id3},  {QLatin1StringView(".MP3"), Id3},
    {QLatin1StringView(".MOD"), Module}, {QLatin1StringView(".S3M"), Module},
    {QLatin1StringView(".669"), Module}, {QLatin1StringView(".MDL"), Module},
    {QLatin1StringView(".WAV"), Wav},
    {QLatin1StringView(".OGG"), Ogg},
    {QLatin1StringView(".VQF"), TwinVQ},
    {QLatin1StringView(".APE"), Ape},  {QLatin1StringView(".MPC"), Ape},  {QLatin1StringView(".MP+"), Ape},
    {QLatin1StringView(".OFR"), Ape},  {QLatin1StringView(".PAC"), Ape},  {QLatin1StringView(".AAC"), Ape},
    {QLatin1StringView(".RKA"), Ape},  {QLatin1StringView(".SHN"), Ape},
    {QLatin1StringView(".MID"), NomDuFichier},
    {QLatin1StringView(".ASF"), Asf},  {QLatin1StringView(".WMA"), Asf},
    {QLatin1StringView(".IT"), Module}, {QLatin1StringView(".XM"), Module},
    {QLatin1StringView(".YM"), Ym},
    // WavPack writes APEv2 tags itself; its reader falls back to the ID3 path.
    {QLatin1StringView(".WV"), Ape},
    {QLatin1StringView(".LA"), Ape},
};

struct Choix {
  const Format* Trouve = nullptr;  // none: an extension the user added
  QString Extension;
};

Choix ChoisirFormat(const QString& chemin) {
  for (qsizetype longueur : {5, 4, 3}) {
    if (chemin.size() < longueur) continue;
    const QString fin = chemin.right(longueur).toUpper();
    for (const Format& format : Formats)
      if (format.Extension.size() == longueur && fin == format.Extension) return {&format, fin};
  }
  return {};
}

// An added extension: from the last dot to the end (the whole path without a dot), nothing
// when that is longer than 5 characters.
int LongueurAutreExtension(const QString& chemin) {
  const qsizetype point = chemin.lastIndexOf(QLatin1Char('.'));
  const qsizetype longueur = point < 0 ? chemin.size() : chemin.size() - point;
  return longueur > 5 ? 0 : int(longueur);
}

}  // namespace

TitreEtTaille LireTitre(const QString& chemin, const QString& cheminNatif) {
  TitreEtTaille resultat;
  resultat.TitreLu = TitreErreur;
  try {
    // The file is closed when `fichier` goes, on every path out of here.
    const std::unique_ptr<LecteurOctets> fichier = LecteurOctets::Ouvrir(cheminNatif);
    if (!fichier) return resultat;
    resultat.TailleLue = fichier->Taille();
    resultat.ModificationLue = fichier->Modification();
    Lecture lecture{*fichier, chemin};
    const Choix choix = ChoisirFormat(chemin);
    if (!choix.Trouve) {
      lecture.LongueurExtension = LongueurAutreExtension(chemin);
      resultat.TitreLu = TitreDuFichier(lecture);
      // An added extension may still name a container whose sound is known (".M4A").
      const qsizetype point = chemin.lastIndexOf(QLatin1Char('.'));
      if (point >= 0) resultat.Proprietes = LireProprietes(*fichier, chemin.mid(point).toUpper());
      return resultat;
    }
    lecture.LongueurExtension = int(choix.Extension.size());
    resultat.TitreLu = choix.Trouve->Lecteur(lecture, choix.Extension);
    if (resultat.TitreLu != TitreErreur) resultat.Proprietes = LireProprietes(*fichier, choix.Extension);
  } catch (const std::exception&) {
    // ErreurLecture above all: a failed read, the file is not catalogued.
    resultat.TitreLu = TitreErreur;
  }
  return resultat;
}
