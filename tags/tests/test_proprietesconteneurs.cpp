// The sound properties of Monkey's Audio, WavPack, Musepack, ASF, MP4 and AAC files: files
// made here by the real encoders held to what ffprobe reads of them, headers written here
// with known values, and damaged headers that must give unknown values.
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <functional>

#include "tags/lecteuroctets.h"
#include "tags/lecture.h"
#include "tags/liretitre.h"
#include "tags/proprietes.h"
#include "tags/valeurs.h"
#include "testsupport/referenceffprobe.h"

Q_DECLARE_METATYPE(ProprietesAudio)

namespace {

QByteArray Le(quint64 n, int taille) {
  QByteArray octets(taille, '\0');
  for (int i = 0; i < taille; ++i) octets[i] = char(n >> (8 * i));
  return octets;
}

QByteArray Be(quint64 n, int taille) {
  QByteArray octets(taille, '\0');
  for (int i = 0; i < taille; ++i) octets[taille - 1 - i] = char(n >> (8 * i));
  return octets;
}

// A size 7 bits a byte, the high bit on every byte but the last.
QByteArray SeptBits(quint64 n) {
  QByteArray octets(1, char(n & 0x7F));
  for (n >>= 7; n; n >>= 7) octets.prepend(char(0x80 | (n & 0x7F)));
  return octets;
}

// Bits written from the most significant on.
class EcritureBits {
 public:
  void Ecrire(quint64 valeur, int nombre) {
    for (int i = nombre - 1; i >= 0; --i) {
      if (compte % 8 == 0) octets += '\0';
      if (valeur >> i & 1) octets[octets.size() - 1] = char(octets.back() | (0x80 >> (compte % 8)));
      ++compte;
    }
  }
  QByteArray octets;

 private:
  int compte = 0;
};

ProprietesAudio LireOctets(const QByteArray& octets, const QString& extension) {
  LecteurOctets fichier(octets);
  return LireProprietes(fichier, extension);
}

ProprietesAudio LireChemin(const QString& chemin, const QString& extension) {
  const auto fichier = LecteurOctets::Ouvrir(chemin);
  if (!fichier) return {};
  return LireProprietes(*fichier, extension);
}

QByteArray Contenu(const QString& chemin) {
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::ReadOnly)) return {};
  return fichier.readAll();
}

bool Ecrire(const QString& chemin, const QByteArray& octets) {
  QFile fichier(chemin);
  return fichier.open(QIODevice::WriteOnly) && fichier.write(octets) == octets.size();
}

// Monkey's Audio 3.99: the descriptor, the header, a seek table of one entry a frame, and
// frames of filler bytes (no decoder is asked to play them).
struct EnteteApe {
  quint64 Version = 3990;
  quint64 LongueurDescripteur = 52;
  quint64 BlocsParTrame = 73728 * 4;
  quint64 BlocsDerniere = 100000;
  quint64 Trames = 3;
  quint64 Canaux = 2;
  quint64 Frequence = 44100;
  qint64 OctetsTrame = 60000;
};

QByteArray FichierApe(const EnteteApe& e) {
  const quint64 table = e.Trames * 4;
  const quint64 octets = e.Trames * quint64(e.OctetsTrame);
  QByteArray descripteur = "MAC " + Le(e.Version, 2) + Le(0, 2) + Le(e.LongueurDescripteur, 4) + Le(24, 4) +
                           Le(table, 4) + Le(0, 4) + Le(octets, 4) + Le(0, 4) + Le(0, 4) + QByteArray(16, '\0');
  descripteur += QByteArray(qMax<qint64>(0, qint64(e.LongueurDescripteur) - 52), '\0');
  const QByteArray entete = Le(2000, 2) + Le(0, 2) + Le(e.BlocsParTrame, 4) + Le(e.BlocsDerniere, 4) + Le(e.Trames, 4) +
                            Le(16, 2) + Le(e.Canaux, 2) + Le(e.Frequence, 4);
  QByteArray fichier = descripteur + entete;
  const quint64 premiere = quint64(fichier.size()) + table;
  // Enough entries for the frames written; a header counting billions of them gets a few.
  for (quint64 i = 0; i < std::min<quint64>(e.Trames, 16); ++i) fichier += Le(premiere + i * quint64(e.OctetsTrame), 4);
  return fichier + QByteArray(qsizetype(std::min<quint64>(octets, 1 << 20)), '\x55');
}

// Musepack SV7: "MP+", version 7.1, frames, rate index (with 20 bands), gains, the gapless
// word and the samples of the last frame.
QByteArray FichierSv7(quint64 trames, int indice, quint64 derniere, bool sansPause = true, int version = 0x17) {
  const quint64 drapeaux = quint64(20) << 24 | quint64(indice) << 16;
  const quint64 fin = (sansPause ? quint64(1) << 31 : 0) | derniere << 20;
  return "MP+" + QByteArray(1, char(version)) + Le(trames, 4) + Le(drapeaux, 4) + Le(0, 8) + Le(fin, 4) +
         QByteArray(40000, '\x33');
}

// A Musepack SV8 packet: key, size of the whole packet 7 bits a byte, body.
QByteArray PaquetSv8(const QByteArray& cle, const QByteArray& corps) {
  qsizetype longueurTaille = 1;
  while (SeptBits(quint64(2 + longueurTaille + corps.size())).size() != longueurTaille) ++longueurTaille;
  return cle + SeptBits(quint64(2 + longueurTaille + corps.size())) + corps;
}

QByteArray FichierSv8(quint64 echantillons, quint64 silence, int indice, int canaux) {
  const QByteArray sh = Le(0, 4) + '\x08' + SeptBits(echantillons) + SeptBits(silence) + char(indice << 5 | 20) +
                        char((canaux - 1) << 4 | 3);
  return "MPCK" + PaquetSv8("SH", sh) + PaquetSv8("AP", QByteArray(30000, '\x44')) + PaquetSv8("SE", {});
}

// ADIF at a constant rate, one program of one channel pair at 44.1 kHz.
QByteArray FichierAdif(quint64 debit, int indice = 4) {
  EcritureBits bits;
  bits.Ecrire(0, 1);  // no copyright id
  bits.Ecrire(0, 2);  // original, home
  bits.Ecrire(0, 1);  // constant rate
  bits.Ecrire(debit, 23);
  bits.Ecrire(0, 4);   // one program
  bits.Ecrire(0, 20);  // buffer fullness
  bits.Ecrire(0, 4);   // tag
  bits.Ecrire(1, 2);   // LC
  bits.Ecrire(quint64(indice), 4);
  bits.Ecrire(1, 4);  // one front element
  bits.Ecrire(0, 4 + 4 + 2 + 3 + 4);
  bits.Ecrire(0, 3);  // no mixdown
  bits.Ecrire(1, 1);  // a channel pair
  bits.Ecrire(0, 4);
  return "ADIF" + bits.octets + QByteArray(16000, '\x11');
}

// Where `motif` first appears after `depuis`; fails the test when it does not.
qsizetype Position(const QByteArray& octets, QByteArrayView motif, qsizetype depuis = 0) {
  const qsizetype position = octets.indexOf(motif, depuis);
  if (position < 0) qFatal("%s introuvable", motif.toByteArray().constData());
  return position;
}

QByteArray Remplacer(QByteArray octets, qsizetype position, const QByteArray& par) {
  return octets.replace(position, par.size(), par);
}

// Which values a damaged file keeps.
enum Connus { Aucun = 0, Duree = 1, Debit = 2, Frequence = 4, Canaux = 8, Tous = 15 };

bool Proche(double a, double b, double marge) { return std::fabs(a - b) <= marge; }

// The encoders' files: each made from a sine of the given form. `Reference`: "ffprobe",
// "decodage" (the duration a decoding gives: ffprobe counts SV8 in whole blocks of frames),
// or "flux" (a raw stream, whose duration and bit rate no header records: both unknown).
struct Encodage {
  const char* Cas;
  const char* Nom;
  double Secondes;
  int Frequence;
  int Canaux;
  QString Programme;
  QStringList Arguments;  // %1 the source, %2 the file made
  const char* Reference;
};

const QStringList ArgumentsWavPack = {"-q", "-y", "%1", "-o", "%2"};
const QStringList ArgumentsMpc = {"--silent", "--overwrite", "%1", "%2"};
QStringList Ffmpeg(const QStringList& sortie) {
  return QStringList{"-nostdin", "-v", "error", "-y", "-i", "%1"} + sortie + QStringList{"%2"};
}

const Encodage Encodages[] = {
    {"wavpack stéréo", "stereo.wv", 5, 44100, 2, "wavpack", ArgumentsWavPack, "ffprobe"},
    {"wavpack mono 22 kHz", "mono.wv", 3, 22050, 1, "wavpack", ArgumentsWavPack, "ffprobe"},
    {"wavpack 6 canaux", "six.wv", 2, 48000, 6, "wavpack", ArgumentsWavPack, "ffprobe"},
    {"wavpack 37,8 kHz", "rare.wv", 2, 37800, 2, "wavpack", ArgumentsWavPack, "ffprobe"},
    {"wavpack hybride 128k", "hybride.wv", 5, 44100, 2, "wavpack", QStringList{"-b128"} + ArgumentsWavPack, "ffprobe"},
    {"mpcenc sv8", "sv8.mpc", 5, 44100, 2, "mpcenc", ArgumentsMpc, "decodage"},
    {"mpcenc sv8 48 kHz mono", "sv8mono.mpc", 4, 48000, 1, "mpcenc", ArgumentsMpc, "decodage"},
    {"ffmpeg wmav2", "wmav2.wma", 5, 44100, 2, "ffmpeg", Ffmpeg({"-c:a", "wmav2", "-b:a", "128k"}), "ffprobe"},
    {"ffmpeg wmav2 mono 22 kHz", "wmamono.wma", 3, 22050, 1, "ffmpeg", Ffmpeg({"-c:a", "wmav2", "-b:a", "32k"}),
     "ffprobe"},
    {"ffmpeg aac m4a, moov au début", "debut.m4a", 5, 44100, 2, "ffmpeg",
     Ffmpeg({"-c:a", "aac", "-b:a", "128k", "-movflags", "+faststart"}), "ffprobe"},
    {"ffmpeg aac m4a, moov à la fin", "fin.m4a", 5, 44100, 2, "ffmpeg", Ffmpeg({"-c:a", "aac", "-b:a", "96k"}),
     "ffprobe"},
    {"ffmpeg aac m4a 48 kHz mono", "mono.m4a", 3, 48000, 1, "ffmpeg", Ffmpeg({"-c:a", "aac", "-b:a", "64k"}),
     "ffprobe"},
    {"ffmpeg alac m4a", "alac.m4a", 4, 44100, 2, "ffmpeg", Ffmpeg({"-c:a", "alac"}), "ffprobe"},
    {"ffmpeg alac m4a 96 kHz", "alac96.m4a", 2, 96000, 2, "ffmpeg", Ffmpeg({"-c:a", "alac"}), "ffprobe"},
    {"ffmpeg aac adts", "adts.aac", 5, 44100, 2, "ffmpeg", Ffmpeg({"-c:a", "aac", "-f", "adts"}), "flux"},
    {"ffmpeg aac mp4 nommé .aac", "mp4.aac", 5, 44100, 2, "ffmpeg", Ffmpeg({"-c:a", "aac", "-f", "mp4"}), "ffprobe"},
};

}  // namespace

class TestProprietesConteneurs : public QObject {
  Q_OBJECT

  QTemporaryDir dossier;

  QString Chemin(const QString& nom) const { return dossier.filePath(nom); }

  // The sine source of the given form, made once.
  QString Source(double secondes, int frequence, int canaux) {
    const QString nom = Chemin(QStringLiteral("sinus_%1_%2_%3.wav").arg(secondes).arg(frequence).arg(canaux));
    if (!QFile::exists(nom) && !FabriquerSinus(nom, secondes, frequence, canaux)) return {};
    return nom;
  }

  // The duration a decoding by ffmpeg gives, and the bit rate of the whole file over it:
  // for the files whose container ffprobe counts in blocks of frames.
  ProprietesAudio SelonDecodage(const QString& fichier) {
    ProprietesAudio reference = SelonFfprobe(fichier);
    QByteArray echantillons;
    if (!reference.FrequenceHz ||
        !LancerOutil("ffmpeg", {"-nostdin", "-v", "error", "-i", fichier, "-ac", "1", "-f", "s16le", "pipe:1"},
                     &echantillons))
      return {};
    const double secondes = double(echantillons.size()) / 2 / *reference.FrequenceHz;
    reference.DureeMs = std::llround(secondes * 1000);
    reference.DebitKbits = int(std::lround(QFileInfo(fichier).size() * 8 / secondes / 1000));
    return reference;
  }

  // The file of that name in the encoders' table, made once; empty when it cannot be made.
  QString Encode(const QString& nom) {
    const QString fichier = Chemin(nom);
    if (QFile::exists(fichier)) return fichier;
    for (const Encodage& encodage : Encodages) {
      if (nom != QLatin1String(encodage.Nom)) continue;
      const QString source = Source(encodage.Secondes, encodage.Frequence, encodage.Canaux);
      if (source.isEmpty()) return {};
      QStringList arguments = encodage.Arguments;
      for (QString& argument : arguments) argument.replace("%1", source).replace("%2", fichier);
      return LancerOutil(encodage.Programme, arguments) ? fichier : QString();
    }
    return {};
  }

 private slots:
  void initTestCase() { QVERIFY(dossier.isValid()); }

  // Each file made by an encoder from a sine, read as the cataloguing reads it, against
  // ffprobe.
  void Encodeurs_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("reference");
    for (const Encodage& encodage : Encodages)
      QTest::newRow(encodage.Cas) << QString::fromLatin1(encodage.Nom) << QString::fromLatin1(encodage.Reference);
  }
  void Encodeurs() {
    QFETCH(QString, nom);
    QFETCH(QString, reference);
    const QString fichier = Encode(nom);
    QVERIFY(!fichier.isEmpty());
    const QString extension = nom.mid(nom.lastIndexOf('.')).toUpper();

    if (reference == "flux") {
      // Not catalogued under its name (no "AAC" at its head): its reader is asked directly.
      const ProprietesAudio lu = LireChemin(fichier, extension);
      const ProprietesAudio selonFfprobe = SelonFfprobe(fichier);
      QCOMPARE(lu.FrequenceHz, selonFfprobe.FrequenceHz);
      QCOMPARE(lu.Canaux, selonFfprobe.Canaux);
      QCOMPARE(lu.DureeMs, std::nullopt);
      QCOMPARE(lu.DebitKbits, std::nullopt);
      return;
    }
    // An MP4 file named .aac is not catalogued either; the others are read as a cataloguing does.
    ProprietesAudio lu;
    if (extension == ".AAC") {
      lu = LireChemin(fichier, extension);
    } else {
      const TitreEtTaille titre = LireTitre("D:\\" + nom, fichier);
      QVERIFY(titre.TitreLu != TitreErreur);
      lu = titre.Proprietes;
    }
    ComparerAReference(lu, reference == "decodage" ? SelonDecodage(fichier) : SelonFfprobe(fichier));
  }

  // Headers written here with known values, for the formats no Debian encoder writes;
  // ffprobe must read the same of those it takes (it refuses a stream header alone in SV8).
  void Ecrits_data() {
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<ProprietesAudio>("attendu");
    QTest::addColumn<bool>("parFfprobe");

    // 2 full frames of 294912 blocks and 100000 more: 689824 samples, 180000 bytes.
    QTest::newRow("ape 3.99") << FichierApe({}) << ".APE" << ProprietesAudio{15642, 92, 44100, 2} << true;
    EnteteApe mono;
    mono.Frequence = 22050;
    mono.Canaux = 1;
    mono.Trames = 1;
    mono.BlocsDerniere = 44100;
    mono.LongueurDescripteur = 64;
    QTest::newRow("ape 3.99 mono, descripteur plus long")
        << FichierApe(mono) << ".APE" << ProprietesAudio{2000, 240, 22050, 1} << true;
    // 199 full frames and 500 samples at 48 kHz: 229748 samples.
    const QByteArray sv7 = FichierSv7(200, 1, 500);
    QTest::newRow("musepack sv7") << sv7 << ".MPC" << ProprietesAudio{4786, 67, 48000, 2} << true;
    QTest::newRow("musepack sv7 sans compte exact")
        << FichierSv7(200, 0, 500, false) << ".MP+" << ProprietesAudio{5224, 61, 44100, 2} << true;
    // 88200 samples of which 1000 silent at the beginning, 32 kHz, 6 channels.
    const QByteArray sv8 = FichierSv8(88200, 1000, 3, 6);
    QTest::newRow("musepack sv8") << sv8 << ".MPC"
                                  << ProprietesAudio{2725, int(std::lround(sv8.size() * 8 * 32.0 / 87200)), 32000, 6}
                                  << false;
    // 16000 bytes of sound and the header at 128 kbit/s.
    const QByteArray adif = FichierAdif(128000);
    QTest::newRow("aac adif") << adif << ".AAC" << ProprietesAudio{std::llround(adif.size() * 8 / 128.0), 128, 44100, 2}
                              << false;
  }
  void Ecrits() {
    QFETCH(QByteArray, octets);
    QFETCH(QString, extension);
    QFETCH(ProprietesAudio, attendu);
    QFETCH(bool, parFfprobe);
    QCOMPARE(LireOctets(octets, extension), attendu);
    const QString fichier = Chemin("ecrit" + extension.toLower());
    QVERIFY(Ecrire(fichier, octets));
    if (extension != ".AAC") {
      const TitreEtTaille titre = LireTitre("D:\\ecrit" + extension.toLower(), fichier);
      QVERIFY(titre.TitreLu != TitreErreur);
      QCOMPARE(titre.Proprietes, attendu);
    }
    if (parFfprobe) ComparerAReference(attendu, SelonFfprobe(fichier));
  }

  // Damaged headers, written here or cut and patched from the encoders' files: each keeps
  // only the values it still records, equal to the intact file's, and nothing crashes.
  void Endommages_data() {
    QTest::addColumn<QByteArray>("intact");
    QTest::addColumn<QByteArray>("abime");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<int>("connus");

    using Abimer = std::function<QByteArray(const QByteArray&)>;
    const auto ligne = [](const char* nom, const QByteArray& intact, const QString& extension, int connus,
                          const Abimer& abimer) {
      QTest::newRow(nom) << intact << abimer(intact) << extension << connus;
    };
    const auto couper = [](qsizetype taille) { return [taille](const QByteArray& o) { return o.left(taille); }; };
    const auto encode = [this](const QString& nom) {
      const QByteArray octets = Contenu(Encode(nom));
      if (octets.isEmpty()) qFatal("%s manque : les encodeurs d'abord", qPrintable(nom));
      return octets;
    };

    // Monkey's Audio.
    const QByteArray ape = FichierApe({});
    const auto apeAvec = [](const std::function<void(EnteteApe&)>& changer) {
      return [changer](const QByteArray&) {
        EnteteApe e;
        changer(e);
        return FichierApe(e);
      };
    };
    ligne("ape coupé dans le descripteur", ape, ".APE", Aucun, couper(30));
    ligne("ape coupé dans l'en-tête", ape, ".APE", Aucun, couper(60));
    ligne("ape fréquence nulle", ape, ".APE", Canaux, apeAvec([](EnteteApe& e) { e.Frequence = 0; }));
    ligne("ape sans trame", ape, ".APE", Frequence | Canaux, apeAvec([](EnteteApe& e) { e.Trames = 0; }));
    ligne("ape dernière trame trop longue", ape, ".APE", Frequence | Canaux,
          apeAvec([](EnteteApe& e) { e.BlocsDerniere = e.BlocsParTrame + 1; }));
    ligne("ape trames de 4 milliards de blocs", ape, ".APE", Frequence | Canaux, apeAvec([](EnteteApe& e) {
            e.Trames = 0xFFFFFFFF;
            e.BlocsParTrame = 0xFFFFFFFF;
            e.BlocsDerniere = 1;
            e.OctetsTrame = 0;
          }));
    ligne("ape 65535 canaux", ape, ".APE", Aucun, apeAvec([](EnteteApe& e) {
            e.Canaux = 0xFFFF;
            e.Frequence = 0;
          }));
    ligne("ape descripteur démesuré", ape, ".APE", Aucun,
          [](const QByteArray& o) { return Remplacer(o, 8, Le(0xFFFFFFF0, 4)); });
    ligne("ape version trop ancienne", ape, ".APE", Aucun,
          [](const QByteArray& o) { return Remplacer(o, 4, Le(3000, 2)); });
    ligne("ape octets des trames au-delà du fichier", ape, ".APE", Duree | Frequence | Canaux,
          [](const QByteArray& o) { return Remplacer(o, 28, Le(1, 4)); });

    // WavPack: the block header's fields at their places.
    const QByteArray wv = encode("stereo.wv");
    ligne("wavpack coupé dans l'en-tête", wv, ".WV", Aucun, couper(20));
    ligne("wavpack bloc plus long que le fichier", wv, ".WV", Aucun,
          [](const QByteArray& o) { return Remplacer(o, 4, Le(0xFFFFFF00, 4)); });
    ligne("wavpack version inconnue", wv, ".WV", Aucun,
          [](const QByteArray& o) { return Remplacer(o, 8, Le(0x999, 2)); });
    ligne("wavpack compte jamais écrit", wv, ".WV", Frequence | Canaux,
          [](const QByteArray& o) { return Remplacer(o, 12, Le(0xFFFFFFFF, 4)); });
    ligne("wavpack zéro échantillon", wv, ".WV", Frequence | Canaux,
          [](const QByteArray& o) { return Remplacer(o, 12, Le(0, 4)); });
    ligne("wavpack fréquence hors table sans sa métadonnée", wv, ".WV", Canaux, [](const QByteArray& o) {
      const quint64 drapeaux = *NombreLe(o, 24, 4) | quint64(0xF) << 23;
      return Remplacer(o, 24, Le(drapeaux, 4));
    });
    ligne("wavpack sous-bloc démesuré", wv, ".WV", Tous,
          [](const QByteArray& o) { return Remplacer(o, 32, QByteArray("\x8A\xFF\xFF\xFF", 4)); });

    // Musepack.
    const QByteArray sv8 = FichierSv8(88200, 1000, 3, 6);
    ligne("sv8 paquet plus long que le fichier", sv8, ".MPC", Aucun,
          [](const QByteArray& o) { return Remplacer(o, 6, QByteArray("\xFF\xFF\x7F", 3)); });
    ligne("sv8 taille sans fin", sv8, ".MPC", Aucun,
          [](const QByteArray& o) { return Remplacer(o, 6, QByteArray(12, '\xFF')); });
    ligne("sv8 indice de fréquence 5", sv8, ".MPC", Aucun,
          [](const QByteArray&) { return FichierSv8(88200, 1000, 5, 6); });
    ligne("sv8 silence plus long que le son", sv8, ".MPC", Frequence | Canaux,
          [](const QByteArray&) { return FichierSv8(1000, 88200, 3, 6); });
    ligne("sv8 audio avant l'en-tête", sv8, ".MPC", Aucun,
          [](const QByteArray& o) { return "MPCK" + PaquetSv8("AP", QByteArray(100, '\0')) + o.mid(4); });
    ligne("sv8 version 9", sv8, ".MPC", Aucun, [](const QByteArray& o) { return Remplacer(o, 11, "\x09"); });
    ligne("sv8 coupé dans l'en-tête", sv8, ".MPC", Aucun, couper(12));
    const QByteArray sv7 = FichierSv7(200, 1, 500);
    ligne("sv7 sans trame", sv7, ".MPC", Frequence | Canaux, [](const QByteArray&) { return FichierSv7(0, 1, 500); });
    ligne("sv7 version 6", sv7, ".MPC", Aucun, [](const QByteArray&) { return FichierSv7(200, 1, 500, true, 0x06); });
    ligne("sv7 coupé", sv7, ".MPC", Aucun, couper(20));

    // ASF: the file properties object and the stream properties object, found by their ids.
    const QByteArray wma = encode("wmav2.wma");
    const QByteArray guidFichier = QByteArray::fromHex("A1DCAB8C47A9CF118EE400C00C205365");
    const QByteArray guidFlux = QByteArray::fromHex("9107DCB7B7A9CF118EE600C00C205365");
    const qsizetype fichierAsf = Position(wma, guidFichier);
    const qsizetype fluxAsf = Position(wma, guidFlux);
    ligne("asf préchargement plus long que le son", wma, ".WMA", Debit | Frequence | Canaux,
          [=](const QByteArray& o) { return Remplacer(o, fichierAsf + 80, Le(1000000, 8)); });
    ligne("asf diffusion sans durée", wma, ".WMA", Debit | Frequence | Canaux, [=](const QByteArray& o) {
      return Remplacer(o, fichierAsf + 88, Le(*NombreLe(o, fichierAsf + 88, 4) | 1, 4));
    });
    ligne("asf objet de 5 octets", wma, ".WMA", Aucun,
          [=](const QByteArray& o) { return Remplacer(o, fichierAsf + 16, Le(5, 8)); });
    ligne("asf objet au-delà de l'en-tête", wma, ".WMA", Aucun,
          [=](const QByteArray& o) { return Remplacer(o, fichierAsf + 16, Le(~quint64(0), 8)); });
    ligne("asf fréquence nulle", wma, ".WMA", Duree | Debit | Canaux,
          [=](const QByteArray& o) { return Remplacer(o, fluxAsf + 78 + 4, Le(0, 4)); });
    ligne("asf flux qui n'est pas du son", wma, ".WMA", Aucun,
          [=](const QByteArray& o) { return Remplacer(o, fluxAsf + 24, QByteArray(16, '\x01')); });
    ligne("asf coupé dans l'en-tête", wma, ".WMA", Aucun, couper(fichierAsf + 50));

    // MP4: the boxes found by their types, their size in the 4 bytes before.
    const QByteArray debut = encode("debut.m4a");
    const QByteArray alac = encode("alac.m4a");
    const qsizetype moov = Position(debut, "moov") - 4;
    ligne("mp4 coupé dans moov", debut, ".M4A", Aucun, couper(moov + 300));
    ligne("mp4 coupé avant moov", encode("fin.m4a"), ".M4A", Aucun, couper(2000));
    ligne("mp4 taille 1 et 64 bits au-delà de la fin", debut, ".M4A", Aucun,
          [=](const QByteArray& o) { return Remplacer(o, moov, Be(1, 4) + "moov" + Be(quint64(1) << 40, 8)); });
    ligne("mp4 taille 1 et 64 bits plus petite que l'en-tête", debut, ".M4A", Aucun,
          [=](const QByteArray& o) { return Remplacer(o, moov, Be(1, 4) + "moov" + Be(8, 8)); });
    ligne("mp4 ftyp de taille 0 : jusqu'à la fin", debut, ".M4A", Aucun,
          [](const QByteArray& o) { return Remplacer(o, 0, Be(0, 4)); });
    ligne("mp4 mdat final de taille 0 : jusqu'à la fin", debut, ".M4A", Tous,
          [](const QByteArray& o) { return Remplacer(o, o.lastIndexOf("mdat") - 4, Be(0, 4)); });
    const auto echelleNulle = [](const QByteArray& o) {
      QByteArray abime = o;
      for (const char* type : {"mvhd", "mdhd"}) abime = Remplacer(abime, Position(abime, type) + 4 + 12, Be(0, 4));
      return abime;
    };
    ligne("mp4 échelles de temps nulles", debut, ".M4A", Debit | Frequence | Canaux, echelleNulle);
    ligne("alac échelles de temps nulles", alac, ".M4A", Frequence | Canaux, echelleNulle);
    ligne("mp4 entrée stsd démesurée", debut, ".M4A", Aucun,
          [](const QByteArray& o) { return Remplacer(o, Position(o, "stsd") + 12, Be(0x7FFFFFFF, 4)); });
    ligne("mp4 esds démesuré : débit du mdat", debut, ".M4A", Tous, [](const QByteArray& o) {
      return Remplacer(o, Position(o, "esds") + 8, QByteArray("\x03\xFF\xFF\xFF\x7F", 5));
    });
    ligne("mp4 piste sans son", debut, ".M4A", Aucun,
          [](const QByteArray& o) { return Remplacer(o, Position(o, "soun"), "vide"); });
    ligne("alac configuration coupée", alac, ".M4A", Tous, [](const QByteArray& o) {
      // The inner box says 8 bytes: the sample entry's own channels and rate remain.
      return Remplacer(o, Position(o, "alac", Position(o, "alac") + 4) - 4, Be(8, 4));
    });

    // ADTS.
    const QByteArray adts = encode("adts.aac");
    ligne("adts indice de fréquence 13", adts, ".AAC", Aucun,
          [](const QByteArray& o) { return Remplacer(o, 2, QByteArray(1, char((o[2] & 0xC3) | 13 << 2))); });
    ligne("adts deuxième trame absente", adts, ".AAC", Aucun, [](const QByteArray& o) {
      const qsizetype longueur = qsizetype(*NombreBe(o, 3, 3) >> 5 & 0x1FFF);
      return Remplacer(o, longueur, QByteArray(2, '\0'));
    });
    ligne("adts canaux décrits ailleurs", adts, ".AAC", Frequence, [](const QByteArray& o) {
      return Remplacer(o, 2, QByteArray(1, char(o[2] & 0xFE))).replace(3, 1, QByteArray(1, char(o[3] & 0x3F)));
    });
    ligne("adif coupé", FichierAdif(128000), ".AAC", Aucun, couper(8));
    ligne("adif indice de fréquence 14", FichierAdif(128000), ".AAC", Aucun,
          [](const QByteArray&) { return FichierAdif(128000, 14); });
  }
  void Endommages() {
    QFETCH(QByteArray, intact);
    QFETCH(QByteArray, abime);
    QFETCH(QString, extension);
    QFETCH(int, connus);
    const ProprietesAudio reference = LireOctets(intact, extension);
    const ProprietesAudio lu = LireOctets(abime, extension);
    QCOMPARE(lu.DureeMs.has_value(), bool(connus & Duree));
    QCOMPARE(lu.DebitKbits.has_value(), bool(connus & Debit));
    QCOMPARE(lu.FrequenceHz.has_value(), bool(connus & Frequence));
    QCOMPARE(lu.Canaux.has_value(), bool(connus & Canaux));
    if (lu.DureeMs) QCOMPARE(lu.DureeMs, reference.DureeMs);
    if (lu.FrequenceHz) QCOMPARE(lu.FrequenceHz, reference.FrequenceHz);
    if (lu.Canaux) QCOMPARE(lu.Canaux, reference.Canaux);
    // A bit rate taken from another field than the intact file's: the same within 2 %.
    if (lu.DebitKbits)
      QVERIFY(reference.DebitKbits && Proche(*lu.DebitKbits, *reference.DebitKbits, *reference.DebitKbits * 0.02 + 1));
  }

  // Every head of every file above, cut at any length or with bytes of its head changed at
  // random, read without a crash and without a value that makes no sense.
  void Coupures() {
    const QList<QPair<QByteArray, QString>> fichiers = {
        {FichierApe({}), ".APE"},
        {FichierSv7(200, 1, 500), ".MPC"},
        {FichierSv8(88200, 1000, 3, 6), ".MPC"},
        {FichierAdif(128000), ".AAC"},
        {Contenu(Encode("stereo.wv")), ".WV"},
        {Contenu(Encode("six.wv")), ".WV"},
        {Contenu(Encode("wmav2.wma")), ".WMA"},
        {Contenu(Encode("debut.m4a")), ".M4A"},
        {Contenu(Encode("alac.m4a")), ".M4A"},
        {Contenu(Encode("adts.aac")), ".AAC"},
    };
    const auto sense = [](const ProprietesAudio& lu) {
      return (!lu.DureeMs || *lu.DureeMs >= 0) && (!lu.DebitKbits || *lu.DebitKbits > 0) &&
             (!lu.FrequenceHz || *lu.FrequenceHz > 0) && (!lu.Canaux || *lu.Canaux > 0);
    };
    QRandomGenerator hasard(25);
    for (const auto& [octets, extension] : fichiers) {
      QVERIFY(!octets.isEmpty());
      for (qsizetype taille = 0; taille <= std::min<qsizetype>(octets.size(), 1500); ++taille)
        QVERIFY(sense(LireOctets(octets.left(taille), extension)));
      const int tete = int(std::min<qsizetype>(octets.size(), 2048));
      for (int essai = 0; essai < 1000; ++essai) {
        QByteArray change = octets;
        for (int n = hasard.bounded(1, 9); n > 0; --n) change[hasard.bounded(tete)] = char(hasard.bounded(256));
        QVERIFY(sense(LireOctets(change, extension)));
      }
    }
  }
};

QTEST_GUILESS_MAIN(TestProprietesConteneurs)
#include "test_proprietesconteneurs.moc"
