/*
 * Runs ActualiserListe over a small catalogue and compares the rows it leaves in the model, the
 * counter text it returns and the state it changes. Before each test, init() builds a new program
 * folder with its database, opens that into etat and selects every format of the default table. A
 * test then hands over one set of choices, and Textes() reads the rows back from Data1. Tests that
 * need another selection change etat->Formats first, since the format filter comes from there. The
 * history tests stand apart: they call MemoriserRecherche on plain string lists.
 */
#include <QTest>

#include "core/demarrage.h"
#include "core/modelemorceaux.h"
#include "mainwindow/actualiserliste.h"
#include "testsupport/cataloguetest.h"
#include "testsupport/dossierprogramme.h"

namespace {

// Each row serves a case below: "ballade" has "rock" only in its path, one title holds both kinds
// of quote, one type is in small letters, and "T" is not in the default format table. The sizes
// all differ, so the order by size has one right answer.
const QList<Morceau> Catalogue = Morceaux({
    {"Rock Lobster", "[CD]\\b52\\01.mp3", 300, "Alpha", "MP3"},
    {"ROCK steady", "[CD]\\02.mp3", 100, "Alpha", "MP3"},
    {"ballade", "[CD]\\rock\\03.ogg", 200, "Alpha", "OGG"},
    {"L'été \"chaud\"", "[CD]\\04.mp3", 50, "Alpha", "mp3"},
    {"Zebra or Lion", "C:\\Musique\\05.flac", 400, "Beta", "FLAC"},
    {"apache", "C:\\Musique\\06.wav", 10, "Beta", "WAV"},
    {"temp", "", 1, "Beta", "T"},
});

}  // namespace

class TestActualiserListe : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  std::unique_ptr<Etat> etat;
  std::unique_ptr<ModeleMorceaux> Data1;

  // The wait comes first because the model loads its rows apart from the call that starts it;
  // rowCount() read earlier could miss some.
  QStringList Textes() {
    Data1->AttendreChargement();
    QStringList textes;
    for (int i = 0; i < Data1->rowCount(); ++i) textes << Data1->data(Data1->index(i)).toString();
    return textes;
  }

  // DernierFormat is the last index in use, not a count, hence the <=. The second index is the
  // selection row, and row 0 is the one ActualiserListe filters by.
  void ToutSelectionner(bool choisi) {
    for (int i = 0; i <= etat->Formats.DernierFormat; ++i) etat->Formats.SelFormat[i][0] = choisi;
  }

 private slots:
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    RemplirCatalogue(dossier->Fichier("Tunevault.mdb"), Catalogue);
    etat = std::make_unique<Etat>();
    etat->CheminAppli = dossier->Chemin();
    OuvrirBase(*etat);
    // The defaults must be in place before ToutSelectionner(), whose loop runs up to
    // DernierFormat.
    FormatsParDefaut(etat->Formats);
    ToutSelectionner(true);
    Data1 = std::make_unique<ModeleMorceaux>();
  }

  void listShowsTheChoices_data() {
    QTest::addColumn<int>("ligneCD");
    QTest::addColumn<QString>("cd");
    QTest::addColumn<QString>("recherche");
    QTest::addColumn<int>("tri");
    QTest::addColumn<bool>("chemin");
    QTest::addColumn<bool>("nomCD");
    QTest::addColumn<QStringList>("attendu");
    const QString ete = QString::fromUtf8("L'été \"chaud\"");
    // Title order ignores case: by character codes "ROCK steady" would come before "Rock Lobster",
    // and "apache" after "Zebra or Lion". "temp" is absent because no table entry has its type.
    QTest::newRow("whole catalogue by title") << 0 << "" << "" << 1 << false << false
        << QStringList{"apache", "ballade", ete, "Rock Lobster", "ROCK steady", "Zebra or Lion"};
    QTest::newRow("one CD, name in another case") << 1 << "alpha" << "" << 1 << false << false
        << QStringList{"ballade", ete, "Rock Lobster", "ROCK steady"};
    QTest::newRow("rock finds ROCK, Rock and a path") << 0 << "" << "rock" << 1 << false << false
        << QStringList{"ballade", "Rock Lobster", "ROCK steady"};
    QTest::newRow("blanks around the search") << 1 << "Alpha" << "  steady  " << 1 << false << false
        << QStringList{"ROCK steady"};
    QTest::newRow("quotes are text") << 0 << "" << "'été \"ch" << 1 << false << false << QStringList{ete};
    QTest::newRow("or is text") << 0 << "" << "\" or \"1\"=\"1" << 1 << false << false << QStringList{};
    // The blanks are trimmed, so the search is for "or", which only this title contains. It must
    // stay a text to find and not become an operator of the query.
    QTest::newRow("or as a word") << 0 << "" << " or " << 1 << false << false << QStringList{"Zebra or Lion"};
    QTest::newRow("by size") << 2 << "Beta" << "" << 3 << false << false << QStringList{"apache", "Zebra or Lion"};
    QTest::newRow("paths by path") << 2 << "Beta" << "" << 2 << true << false
        << QStringList{"C:\\Musique\\05.flac", "C:\\Musique\\06.wav"};
    // Sorted by size, 06.wav (10) precedes 05.flac (400), the reverse of the path order in the row
    // above.
    QTest::newRow("path and CD name") << 2 << "Beta" << "" << 3 << true << true
        << QStringList{"C:\\Musique\\06.wav [Beta]", "C:\\Musique\\05.flac [Beta]"};
    QTest::newRow("title and CD name") << 2 << "Beta" << "apa" << 1 << false << true << QStringList{"apache [Beta]"};
  }
  void listShowsTheChoices() {
    QFETCH(int, ligneCD);
    QFETCH(QString, cd);
    QFETCH(QString, recherche);
    QFETCH(int, tri);
    QFETCH(bool, chemin);
    QFETCH(bool, nomCD);
    QFETCH(QStringList, attendu);
    const auto compteur = ActualiserListe(*etat, {ligneCD, cd, recherche, tri, chemin, nomCD}, *Data1);
    QVERIFY(compteur);
    QCOMPARE(Textes(), attendu);
    QCOMPARE(Data1->Nombre(), attendu.size());
  }

  void counterTexts() {
    QCOMPARE(*ActualiserListe(*etat, {2, "Beta", "apache", 1, false, false}, *Data1), QString(" 1 morceau."));
    QCOMPARE(*ActualiserListe(*etat, {2, "Beta", "", 1, false, false}, *Data1), QString(" 2 morceaux."));
    QCOMPARE(*ActualiserListe(*etat, {2, "Beta", "absent", 1, false, false}, *Data1), QString("Aucun morceau."));
  }

  void noFormatSelectedShowsNothing() {
    ToutSelectionner(false);
    // Three Alpha rows match "rock", so the empty result shows that an empty selection means no
    // format, not an absent filter.
    QCOMPARE(*ActualiserListe(*etat, {1, "Alpha", "rock", 1, false, false}, *Data1), QString("Aucun morceau."));
    QCOMPARE(Data1->rowCount(), 0);
  }

  void onlySelectedFormatsShow() {
    ToutSelectionner(false);
    etat->Formats.SelFormat[16][0] = 1;  // OGG
    etat->Formats.SelFormat[13][0] = 1;  // MP3, which also takes the row typed "mp3"
    ActualiserListe(*etat, {0, "", "", 1, false, false}, *Data1);
    QCOMPARE(Textes(), (QStringList{"ballade", QString::fromUtf8("L'été \"chaud\""), "Rock Lobster", "ROCK steady"}));
  }

  // The row of type "T" shows only when that type is selected too, whether or not the
  // format filter is left out.
  void typeOutsideTheTable_data() {
    QTest::addColumn<bool>("choisi");
    QTest::addColumn<QString>("compteur");
    QTest::addColumn<QStringList>("attendu");
    const QString ete = QString::fromUtf8("L'été \"chaud\"");
    QTest::newRow("selected: every stored type is") << true << " 7 morceaux."
        << QStringList{"apache", "ballade", ete, "Rock Lobster", "ROCK steady", "temp", "Zebra or Lion"};
    QTest::newRow("in the table, not selected") << false << " 6 morceaux."
        << QStringList{"apache", "ballade", ete, "Rock Lobster", "ROCK steady", "Zebra or Lion"};
  }
  void typeOutsideTheTable() {
    QFETCH(bool, choisi);
    QFETCH(QString, compteur);
    QFETCH(QStringList, attendu);
    TableFormats& formats = etat->Formats;
    // The increment comes first, so "T" lands just after the last entry and the next line ticks
    // that same index. With it ticked all 7 rows show; unticked, 6.
    formats.ExtFormat[++formats.DernierFormat] = QStringLiteral("T");
    formats.SelFormat[formats.DernierFormat][0] = choisi;
    QCOMPARE(*ActualiserListe(*etat, {0, "", "", 1, false, false}, *Data1), compteur);
    QCOMPARE(Textes(), attendu);
  }

  void noCdRowKeepsTheList() {
    ActualiserListe(*etat, {2, "Beta", "", 1, false, false}, *Data1);
    // Armed by hand so that the reset is visible: a call with row -1 returns no counter and leaves
    // the model alone, yet still clears this flag.
    etat->ListeArmee = 1;
    QVERIFY(!ActualiserListe(*etat, {-1, "", "", 1, false, false}, *Data1));
    QCOMPARE(Textes(), QStringList({"apache", "Zebra or Lion"}));
    QCOMPARE(etat->ListeArmee, 0);
  }

  void history_data() {
    QTest::addColumn<QStringList>("avant");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QStringList>("apres");
    QTest::newRow("new text first") << QStringList{"a", "b"} << "c" << QStringList{"c", "a", "b"};
    QTest::newRow("known text moves up") << QStringList{"a", "b", "c"} << "b" << QStringList{"b", "a", "c"};
    QTest::newRow("letter case counts") << QStringList{"Rock"} << "rock" << QStringList{"rock", "Rock"};
    QTest::newRow("blanks are remembered") << QStringList{"rock"} << "  rock " << QStringList{"  rock ", "rock"};
    QTest::newRow("blank text changes nothing") << QStringList{"a"} << "   " << QStringList{"a"};
    QStringList cinquante;
    for (int i = 50; i >= 1; --i) cinquante << QString("r%1").arg(i);
    // The history holds 50 texts. The list runs from r50 down to r1; with r51 in front, mid(0, 49)
    // keeps r50 to r2, and r1 falls out.
    QTest::newRow("51st drops the oldest") << cinquante << "r51" << (QStringList{"r51"} + cinquante.mid(0, 49));
  }
  void history() {
    QFETCH(QStringList, avant);
    QFETCH(QString, texte);
    QFETCH(QStringList, apres);
    QCOMPARE(MemoriserRecherche(texte, avant), apres);
  }
};

QTEST_GUILESS_MAIN(TestActualiserListe)
#include "test_actualiserliste.moc"
