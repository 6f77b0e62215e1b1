/*
 * Stores one track per name of NomsDeCD in a new catalogue, then looks the same text up twice: as
 * an equality on Compilation and as a CONTIENT search in title and path. A track's file number is
 * its name's position, so an expected D:\04.mp3 means the name a_b. Names come in near pairs, so a
 * character taken as a wildcard would find one row too many.
 */
#include <QTest>

#include "core/catalogue.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/requete.h"
#include "platform/sqlite/transaction.h"
#include "testsupport/dossierprogramme.h"

namespace {
// Inserting a name in the middle shifts the expected paths of those behind it; add at the end.
const QStringList NomsDeCD = {"L'été", "Le \"live\"", "100%", "100 pour", "a_b", "axb", "Best *", "Best",
                              "rock or pop", "Face A -- B", "ÉTÉ 85", "été 85"};
}

// CD names and search texts reach the catalogue as values: they are compared as text and
// never change what the query asks.
class TestCatalogue : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  std::unique_ptr<BaseSqlite> base;

  // The condition becomes part of the SQL, so the text under test must come in through valeurs.
  QStringList Fichiers(const QString& condition, const QVariantList& valeurs) {
    QStringList fichiers;
    for (Requete r(*base, "SELECT Fichier FROM Listdonnees WHERE " + condition + " ORDER BY Fichier", valeurs); !r.Fin();
         r.Suivant())
      fichiers << r.Texte(0);
    return fichiers;
  }

 private slots:
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    base = std::make_unique<BaseSqlite>(dossier->Fichier("Tunevault.mdb"));
    PreparerCatalogue(*base, dossier->Fichier("Tunevault.mdb"));
    Transaction transaction(*base);
    AjoutMorceaux ajout(*base);
    for (int i = 0; i < NomsDeCD.size(); ++i)
      ajout.Ajouter(NouveauMorceau(NomsDeCD[i] + " - titre", QString("D:\\%1.mp3").arg(i, 2, 10, QChar('0')), i, NomsDeCD[i], "MP3"));
    transaction.Valider();
  }

  void cdNameAndSearchAreText_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QStringList>("memeCD");
    QTest::addColumn<QStringList>("trouves");
    QTest::newRow("apostrophe") << "L'été" << QStringList{"D:\\00.mp3"} << QStringList{"D:\\00.mp3"};
    QTest::newRow("double quote") << "Le \"live\"" << QStringList{"D:\\01.mp3"} << QStringList{"D:\\01.mp3"};
    QTest::newRow("percent") << "100%" << QStringList{"D:\\02.mp3"} << QStringList{"D:\\02.mp3"};
    QTest::newRow("underscore") << "a_b" << QStringList{"D:\\04.mp3"} << QStringList{"D:\\04.mp3"};
    QTest::newRow("star") << "Best *" << QStringList{"D:\\06.mp3"} << QStringList{"D:\\06.mp3"};
    // Pasted between double quotes this would be true for any row; as a value it finds none.
    QTest::newRow("or") << "\" or \"\"=\"" << QStringList{} << QStringList{};
    // No CD is called "or", but the title "rock or pop - titre" contains it.
    QTest::newRow("word or") << "or" << QStringList{} << QStringList{"D:\\08.mp3"};
    QTest::newRow("comment") << "Face A -- B" << QStringList{"D:\\09.mp3"} << QStringList{"D:\\09.mp3"};
    QTest::newRow("accented capitals") << "été 85" << QStringList{"D:\\10.mp3", "D:\\11.mp3"}
                                       << QStringList{"D:\\10.mp3", "D:\\11.mp3"};
    QTest::newRow("search ignores case") << "ÉTÉ" << QStringList{} << QStringList{"D:\\00.mp3", "D:\\10.mp3", "D:\\11.mp3"};
  }
  void cdNameAndSearchAreText() {
    QFETCH(QString, texte);
    QFETCH(QStringList, memeCD);
    QFETCH(QStringList, trouves);
    QCOMPARE(Fichiers("Compilation = ?", {texte}), memeCD);
    // ?1 stands twice, so one bound value serves both fields.
    QCOMPARE(Fichiers("CONTIENT(Nom, ?1) OR CONTIENT(Fichier, ?1)", {texte}), trouves);
  }
};

QTEST_GUILESS_MAIN(TestCatalogue)
#include "test_catalogue.moc"
