// LireTitre on small files written by real encoders and taggers (made by fichiers/fabriquer.sh).
#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include "tags/liretitre.h"

class TestFichiers : public QObject {
  Q_OBJECT

 private slots:
  void TitreDesEncodeurs_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("attendu");
    // ffmpeg: ID3v2.4 in UTF-8 beside an ID3v1 holding the same UTF-8 bytes.
    QTest::newRow("ffmpeg id3v2.4 + id3v1") << "ffmpeg_id3v24.mp3" << QStringLiteral("Noël Dupré - Été");
    QTest::newRow("mutagen id3v2.3 utf-16 + apic") << "mutagen_id3v23.mp3"
                                                   << QStringLiteral("Les Élèves - Ça va");
    // "œ" is outside the characters a title may hold: the cleaning makes it a space.
    QTest::newRow("mid3v2 id3v2.4 utf-8 + apic") << "mid3v2_id3v24.mp3"
                                                 << QStringLiteral("Ch ur d'Été - Noël");
    QTest::newRow("flac, picture before the comments") << "flac_image.flac"
                                                        << QStringLiteral("Émile - Ça va");
    QTest::newRow("flac, lower-case names") << "metaflac_minuscules.flac"
                                            << QStringLiteral("Zoé - Noël au balcon");
    QTest::newRow("oggenc vorbis") << "oggenc.ogg" << QStringLiteral("Joe Dassin - Été indien");
    QTest::newRow("opusenc opus") << "opusenc.ogg" << QStringLiteral("Noël - Ça va");
    QTest::newRow("wavpack apev2") << "wavpack.wv" << QStringLiteral("Gaëlle - Noël");
    QTest::newRow("ffmpeg wmav2") << "ffmpeg_wmav2.wma" << QStringLiteral("Ça va - Été");
    // mpcenc writes SV8 ("MPCK"); the byte after "Noël" is the next item's size.
    QTest::newRow("mpcenc sv8 apev2") << "mpcenc.mpc" << QStringLiteral("Élodie - Noël");
  }
  void TitreDesEncodeurs() {
    QFETCH(QString, nom);
    QFETCH(QString, attendu);
    const QString natif = QDir(QStringLiteral(DOSSIER_FICHIERS)).filePath(nom);
    QVERIFY2(QFileInfo::exists(natif), qPrintable(natif));
    const TitreEtTaille lu = LireTitre(QStringLiteral("D:\\") + nom, natif);
    QCOMPARE(lu.TitreLu, attendu);
    QCOMPARE(lu.TailleLue, QFileInfo(natif).size());
  }

  // A missing file is not catalogued.
  void FichierAbsent() {
    const QString natif = QDir(QStringLiteral(DOSSIER_FICHIERS)).filePath(QStringLiteral("absent.mp3"));
    QCOMPARE(LireTitre(QStringLiteral("D:\\absent.mp3"), natif).TitreLu, QStringLiteral("@//erreur"));
  }
};

QTEST_GUILESS_MAIN(TestFichiers)
#include "test_fichiers.moc"
