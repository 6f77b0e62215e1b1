/*
 * Builds small TwinVQ files in memory and checks the title that LireTwinVQ returns for them. The
 * byte helpers nest: sizes go into chunks, chunks into a file, and the file into a Lecture whose
 * path supplies the fallback title Chanson. The tables separate three outcomes: tags found, a
 * recognised file with nothing usable, which gives the file name, and a wrong signature, which
 * gives TitreErreur.
 */
#include <QTest>

#include "tags/formats.h"

namespace {

// The shifts are 24, 16, 8 and 0, so 300 (0x12C) becomes 00 00 01 2C.
QByteArray Be32(quint32 n) {
  QByteArray octets(4, '\0');
  for (int i = 0; i < 4; ++i) octets[i] = char(n >> (8 * (3 - i)));
  return octets;
}

struct Morceau {
  QByteArray Identifiant;
  QByteArray Donnees;
};

// The size written counts the data alone, not the 8 bytes of identifier and size before it.
QByteArray Morceaux(const QList<Morceau>& morceaux) {
  QByteArray octets;
  for (const Morceau& m : morceaux) octets += m.Identifiant + Be32(m.Donnees.size()) + m.Donnees;
  return octets;
}

// "TWIN", the version, the size of the chunks, COMM then the given chunks, then "DATA" and
// some audio bytes.
QByteArray TwinVQ(const QList<Morceau>& morceaux, const QByteArray& apres = {}) {
  const QByteArray comm = Be32(1) + Be32(96) + Be32(44);  // stereo, 96 kbit/s, 44.1 kHz
  const QByteArray corps = Morceaux({{"COMM", comm}}) + Morceaux(morceaux);
  // The size covers COMM and the given chunks but not DATA. It lies at offset 12, after the 12
  // characters of signature and version, and damaged_data relies on that offset to overwrite it.
  return "TWIN97012000" + Be32(corps.size()) + corps + "DATA" + apres + QByteArray(300, '\x5A');
}

QString LireVqf(const QByteArray& octets) {
  LecteurOctets fichier(octets);
  Lecture lecture{fichier, "D:\\Musique\\chanson.vqf", 4, {}, {}};
  return LireTwinVQ(lecture);
}

}  // namespace

class TestTwinVQ : public QObject {
  Q_OBJECT

 private slots:
  void chunks_data() {
    QTest::addColumn<QByteArray>("fichier");
    QTest::addColumn<QString>("titre");
    QTest::newRow("NAME and AUTH") << TwinVQ({{"NAME", "Titre"}, {"AUTH", "Groupe"}}) << "Groupe - Titre";
    // The COMT data spells both identifiers, so a plain byte search would be misled where a walk
    // from chunk to chunk is not.
    QTest::newRow("AUTH before NAME, other chunks between")
        << TwinVQ({{"AUTH", "Groupe"}, {"COMT", "NAME AUTH"}, {"(c) ", "1999"}, {"NAME", "Titre"}}) << "Groupe - Titre";
    QTest::newRow("NAME only") << TwinVQ({{"NAME", "Titre"}}) << "Artiste inconnu - Titre";
    QTest::newRow("AUTH only") << TwinVQ({{"AUTH", "Groupe"}}) << "Groupe - Titre inconnu";
    QTest::newRow("neither: file name") << TwinVQ({{"FILE", "x.wav"}}) << "Chanson";
    QTest::newRow("first NAME counts") << TwinVQ({{"NAME", "Premier"}, {"NAME", "Second"}, {"AUTH", "Groupe"}})
                                       << "Groupe - Premier";
    // 300 is 0x12C: a walk using the low size byte alone would advance 44 bytes, land inside the
    // value and miss AUTH.
    QTest::newRow("NAME of 300 bytes read whole, cut, AUTH after it found")
        << TwinVQ({{"NAME", QByteArray(300, 'n')}, {"AUTH", "Groupe"}}) << "Groupe - " + QString(254, 'n');
    QTest::newRow("NAME of 256 bytes (low size byte zero)")
        << TwinVQ({{"NAME", "Titre" + QByteArray(251, ' ')}, {"AUTH", "Groupe"}}) << "Groupe - Titre";
    QTest::newRow("AUTH of 1000 bytes")
        << TwinVQ({{"NAME", "Titre"}, {"AUTH", "Groupe" + QByteArray(994, ' ')}}) << "Groupe - Titre";
    QTest::newRow("values trimmed") << TwinVQ({{"NAME", "  Titre "}, {"AUTH", " Groupe  "}}) << "Groupe - Titre";
    QTest::newRow("UTF-8 bytes") << TwinVQ({{"NAME", "\xC3\x89t\xC3\xA9"}, {"AUTH", "Groupe"}})
                                 << QString::fromUtf8("Groupe - Été");
    QTest::newRow("Windows-1252 bytes") << TwinVQ({{"NAME", "\xC9t\xE9"}, {"AUTH", "Groupe"}})
                                        << QString::fromUtf8("Groupe - Été");
    QTest::newRow("chunks after DATA not read") << TwinVQ({}, Morceaux({{"NAME", "Titre"}})) << "Chanson";
  }
  void chunks() {
    QFETCH(QByteArray, fichier);
    QFETCH(QString, titre);
    QCOMPARE(LireVqf(fichier), titre);
  }

  void damaged_data() {
    QTest::addColumn<QByteArray>("fichier");
    QTest::addColumn<QString>("titre");
    QByteArray tropLong = TwinVQ({{"NAME", "Titre"}, {"COMT", "x"}, {"AUTH", "Groupe"}});
    // The size field follows the 4-character identifier. The huge value leaves AUTH unreachable,
    // while NAME, already read, is kept.
    tropLong.replace(tropLong.indexOf("COMT") + 4, 4, Be32(0xFFFFFFF0));
    QTest::newRow("chunk size past the end keeps what came before") << tropLong << "Artiste inconnu - Titre";
    const QByteArray entier = TwinVQ({{"NAME", "Titre"}, {"AUTH", "Groupe"}});
    // AUTH announces 6 bytes but Gr is what remains; the partial value is dropped, not shown.
    QTest::newRow("file cut inside AUTH") << entier.left(entier.indexOf("Groupe") + 2) << "Artiste inconnu - Titre";
    QByteArray tailleNulle = TwinVQ({{"NAME", "Titre"}});
    // The NAME chunk is still present, but a declared size of zero means there is nothing to walk.
    tailleNulle.replace(12, 4, Be32(0));
    QTest::newRow("no chunk size") << tailleNulle << "Chanson";
    QTest::newRow("header only") << QByteArray("TWIN97012000") << "Chanson";
  }
  void damaged() {
    QFETCH(QByteArray, fichier);
    QFETCH(QString, titre);
    QCOMPARE(LireVqf(fichier), titre);
  }

  void signature() {
    // The signature is case-sensitive and must stand at offset 0; too short a file fails in the
    // same way.
    QCOMPARE(LireVqf("twin" + TwinVQ({{"NAME", "Titre"}}).mid(4)), TitreErreur);
    QCOMPARE(LireVqf("RIFF" + TwinVQ({{"NAME", "Titre"}})), TitreErreur);
    QCOMPARE(LireVqf(QByteArray("TWI")), TitreErreur);
  }
};

QTEST_GUILESS_MAIN(TestTwinVQ)
#include "test_twinvq.moc"
