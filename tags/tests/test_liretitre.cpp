/*
 * Tests LireTitre on small files built in memory and written to a temporary directory, checking
 * both the title shown and the size reported. LireTitre receives two paths for one file: a
 * drive-form name, from which file-name titles and the extension come, and the native path that is
 * read. A table covers formats and extensions, while separate tests cover odd paths, unreadable
 * targets and a size above 32 bits. The tests share one directory, so a name used again replaces
 * the earlier file.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "tags/liretitre.h"
#include "tags/lecture.h"

namespace {

// A file of the temporary directory; its drive-form name is "D:\Musique\<nom>".
struct Fichier {
  QString Chemin;  // drive form, as LireTitre is given it
  QString Natif;
};

// The local QFile closes on return, so the contents are flushed before LireTitre reads them.
// WriteOnly truncates, which lets two rows use prise.wav.
Fichier Ecrire(const QTemporaryDir& dossier, const QString& nom, const QByteArray& contenu) {
  const QString natif = dossier.filePath(nom);
  QFile fichier(natif);
  if (!fichier.open(QIODevice::WriteOnly) || fichier.write(contenu) != contenu.size()) qFatal("cannot write %s", qPrintable(natif));
  return {QStringLiteral("D:\\Musique\\") + nom, natif};
}

// Overlays morceau at position, growing the array with zeros when it ends too soon: 14 bytes put
// at 34 in a 34-byte array give 48.
QByteArray Poser(QByteArray octets, qsizetype position, const QByteArray& morceau) {
  if (octets.size() < position + morceau.size()) octets.resize(position + morceau.size(), '\0');
  octets.replace(position, morceau.size(), morceau);
  return octets;
}

// MPEG audio frames with no tag at either end.
QByteArray MpegSansTag() {
  // The header set below announces 128 kbit/s at 44100 Hz without padding, hence 144 * 128000 /
  // 44100 = 417 bytes, so each repeated header falls right where the previous frame ends.
  QByteArray trame(417, '\x55');
  trame[0] = '\xFF';
  trame[1] = '\xFB';
  trame[2] = '\x90';
  trame[3] = '\x64';
  return trame.repeated(4);
}

}  // namespace

class TestLireTitre : public QObject {
  Q_OBJECT

  QTemporaryDir dossier;

 private slots:
  // A failure here makes Qt Test skip the test functions, which all need the directory.
  void initTestCase() { QVERIFY(dossier.isValid()); }

  void parExtension_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QString>("titre");
    const QByteArray mod = Poser(QByteArray(1084, '\0'), 0, "Axel_F");
    // The signature is 17 characters long, its final space included, so the title starts at offset
    // 17.
    const QByteArray xm = Poser(Poser(QByteArray(80, '\0'), 0, "Extended Module: "), 17, "Mon module");
    // The explicit length 14 keeps the inner zeros; without it the array would stop after "Titre".
    const QByteArray ym = Poser(Poser(QByteArray(34, '\0'), 0, "YM5!LeOnArD!"), 34, QByteArray("Titre\0Artiste\0", 14));
    QTest::newRow("MP3 without tag, upper case") << "MUSIC.MP3" << MpegSansTag() << "MUSIC";
    QTest::newRow("MP3 without tag, lower case") << "chanson.mp3" << MpegSansTag() << "Chanson";
    QTest::newRow("MOD, any case of extension") << "a.MoD" << mod << "Axel F";
    QTest::newRow("S3M") << "b.s3m" << Poser(QByteArray(96, '\0'), 0, "Second Reality") << "Second Reality";
    QTest::newRow("669") << "c.669" << Poser(QByteArray(512, '\0'), 0, "ifXTitre") << "Titre";
    QTest::newRow("MDL without DMDL") << "d.mdl" << QByteArray(64, 'x') << TitreErreur;
    QTest::newRow("XM") << "e.xm" << xm << "Mon module";
    // The contents win over the extension here: an XM signature is recognised under .it.
    QTest::newRow("XM under .IT") << "f.it" << xm << "Mon module";
    QTest::newRow("IT") << "g.it" << Poser(QByteArray(192, '\0'), 0, "IMPMImpulse") << "Impulse";
    QTest::newRow("YM") << "h.ym" << ym << "Artiste - Titre";
    QTest::newRow("YM compressed: file name") << "plage_2.ym" << QByteArray("\x1F\xAB-lh5-\0\0\0\0") << "Plage_2";
    QTest::newRow("WAV") << "prise.wav" << QByteArray("RIFF\0\0\0\0WAVE", 12) << "Prise";
    QTest::newRow("WAV without RIFF") << "prise.wav" << QByteArray("RIFX\0\0\0\0WAVE", 12) << TitreErreur;
    QTest::newRow("MIDI: file name whatever it holds") << "menuet.mid" << QByteArray("MThd\0\0\0\x06") << "Menuet";
    QTest::newRow("MIDI holding a module title") << "valse.MID" << mod << "Valse";
    QTest::newRow("MIDI holding nothing") << "vide.mid" << QByteArray() << "Vide";
    // The literal is split because the f of "ftyp" would otherwise be read as another digit of
    // \x20.
    QTest::newRow("added extension") << "a.m4a" << QByteArray("\0\0\0\x20" "ftypM4A ") << "A";
    QTest::newRow("added extension of 5 characters") << "piste.opus" << QByteArray("OggS") << "Piste";
    // The limit counts the dot: ".opus" has 5 characters and is removed, ".webm1" has 6 and stays.
    QTest::newRow("added extension longer than that, kept") << "piste.webm1" << QByteArray("\x1A\x45") << "Piste.webm1";
    QTest::newRow("added extension, no cleaning") << "rock_n_roll.aif" << QByteArray("FORM") << "Rock_n_roll";
    QTest::newRow("no dot, long name: kept whole") << "sansextension" << QByteArray("x") << "Sansextension";
    // Only the last extension counts, so RIFX is not refused here as it is under .wav.
    QTest::newRow("unknown extension after a known one") << "x.wav.ac" << QByteArray("RIFX") << "X.wav";
  }
  void parExtension() {
    QFETCH(QString, nom);
    QFETCH(QByteArray, contenu);
    QFETCH(QString, titre);
    const Fichier fichier = Ecrire(dossier, nom, contenu);
    const TitreEtTaille lu = LireTitre(fichier.Chemin, fichier.Natif);
    QCOMPARE(lu.TitreLu, titre);
    // The size is expected even in rows whose title is TitreErreur; -1 is for files that could not
    // be read.
    QCOMPARE(lu.TailleLue, qint64(contenu.size()));
  }

  // Without a dot, the whole path is the extension; short enough, nothing is left of it.
  void cheminSansPointCourt() {
    const Fichier fichier = Ecrire(dossier, "abc", "x");
    // "D:\ab" has 5 characters and is removed entirely, whereas "abcdef" has 6 and is kept.
    QCOMPARE(LireTitre(QStringLiteral("D:\\ab"), fichier.Natif).TitreLu, QString("Titre inconnu"));
    QCOMPARE(LireTitre(QStringLiteral("abcdef"), fichier.Natif).TitreLu, QString("Abcdef"));
  }

  // The file name comes from the path as given, not from the native one.
  void nomDuCheminDonne() {
    const Fichier fichier = Ecrire(dossier, "natif.mid", "MThd");
    QCOMPARE(LireTitre(QStringLiteral("E:\\Album\\été.mid"), fichier.Natif).TitreLu, QString("Été"));
  }

  void fichierAbsent() {
    const TitreEtTaille lu = LireTitre(QStringLiteral("D:\\Musique\\absent.mp3"), dossier.filePath("absent.mp3"));
    QCOMPARE(lu.TitreLu, TitreErreur);
    QCOMPARE(lu.TailleLue, qint64(-1));
  }

  void dossierAuLieuDUnFichier() {
    QVERIFY(QDir(dossier.path()).mkpath("album.mp3"));
    const TitreEtTaille lu = LireTitre(QStringLiteral("D:\\Musique\\album.mp3"), dossier.filePath("album.mp3"));
    QCOMPARE(lu.TitreLu, TitreErreur);
    QCOMPARE(lu.TailleLue, qint64(-1));
  }

  void fichierIlisible() {
    const Fichier fichier = Ecrire(dossier, "ferme.wav", "RIFF");
    QFile::setPermissions(fichier.Natif, QFileDevice::WriteOwner);
    QFile essai(fichier.Natif);
    // Root can read the file despite its permissions, so the test first tries to open it itself.
    if (essai.open(QIODevice::ReadOnly)) QSKIP("permissions are not enforced here (running as root)");
    const TitreEtTaille lu = LireTitre(fichier.Chemin, fichier.Natif);
    QCOMPARE(lu.TitreLu, TitreErreur);
    QCOMPARE(lu.TailleLue, qint64(-1));
  }

  // A size above 2^31 is told in full, the file being sparse where the system allows it.
  void grandeTaille() {
    // Cut to 32 bits, this size would come out as 123.
    const qint64 taille = (qint64(1) << 32) + 123;
    const QString natif = dossier.filePath("grand.wav");
    {
      QFile fichier(natif);
      QVERIFY(fichier.open(QIODevice::WriteOnly));
      QVERIFY(fichier.write("RIFF") == 4);
      if (!fichier.resize(taille)) QSKIP("the file system refuses a sparse file of 4 GiB");
    }
    const TitreEtTaille lu = LireTitre(QStringLiteral("D:\\grand.wav"), natif);
    // Removed before the comparisons, since a failing QCOMPARE returns at once.
    QFile::remove(natif);
    QCOMPARE(lu.TailleLue, taille);
    QCOMPARE(lu.TitreLu, QString("Grand"));
  }
};

// Supplies main() without needing a GUI; the .moc is included below because the Q_OBJECT class is
// defined in a .cpp file.
QTEST_GUILESS_MAIN(TestLireTitre)
#include "test_liretitre.moc"
