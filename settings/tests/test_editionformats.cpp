/*
 * Exercises the editing of the extension table without a window: the character filter, sorted
 * insertion, removal, reset and a round trip through the settings file. EditionFormats is built on
 * a table owned by the test and writes its changes straight into it, so a test acts through the
 * editor and then reads the table itself. Removal needs a row chosen beforehand with ChoisirLigne.
 * Expected lists come from a freshly filled table, independent of the one being edited.
 */
#include <QTest>

#include "core/demarrage.h"
#include "settings/editionformats.h"
#include "settings/reglages.h"
#include "testsupport/dossierprogramme.h"

namespace {

// An empty table has DernierFormat at -1, so the loop does not run and the list is empty.
QStringList Table(const TableFormats& formats) {
  QStringList extensions;
  for (int i = 0; i <= formats.DernierFormat; ++i) extensions << formats.ExtFormat[i];
  return extensions;
}

QStringList Defauts() {
  TableFormats formats;
  FormatsParDefaut(formats);
  return Table(formats);
}

// The n-th four-character extension of a numbering over the extension characters.
QString Extension(int n) {
  // Works like writing n in a base equal to the number of allowed characters: the remainder gives
  // the last character first, hence prepend. The length is fixed, so small numbers are padded with
  // the first allowed character and different small n give different texts.
  QString texte;
  for (int i = 0; i < LongueurMaxExtension; ++i) {
    texte.prepend(CaracteresExtension[n % CaracteresExtension.size()]);
    n /= static_cast<int>(CaracteresExtension.size());
  }
  return texte;
}

}  // namespace

class TestEditionFormats : public QObject {
  Q_OBJECT
 private slots:
  void boxFilter_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("attendu");
    QTest::addColumn<int>("positionAttendue");
    // The cursor stood after the line break; one dropped character before it moves it from 4 to 3.
    QTest::newRow("pasted with a line break") << "mp3\n" << 4 << "MP3" << 3;
    QTest::newRow("dot and blank") << " .ogg" << 5 << "OGG" << 3;
    QTest::newRow("plus and minus kept") << "mp+-" << 4 << "MP+-" << 4;
    QTest::newRow("accented letters dropped") << "é\tà1" << 4 << "1" << 1;
    QTest::newRow("a fifth character typed at the end") << "FLACX" << 5 << "FLAC" << 4;
    // The excess goes from just before the cursor, so the typed X is lost and not the D at the
    // end: ABXCD with the cursor at 3 gives ABCD at 2.
    QTest::newRow("a fifth character typed inside") << "ABXCD" << 3 << "ABCD" << 2;
    QTest::newRow("a long paste keeps what fits") << "AxyzB" << 4 << "AXYB" << 3;
    QTest::newRow("six pasted") << "abcdef" << 6 << "ABCD" << 4;
    // With nothing before the cursor to give up, the end is cut instead.
    QTest::newRow("cursor before the excess") << "ABCDEF" << 0 << "ABCD" << 0;
    QTest::newRow("nothing left") << "..\r\n" << 4 << "" << 0;
  }
  void boxFilter() {
    QFETCH(QString, texte);
    QFETCH(int, position);
    // Both arguments are changed in place.
    FiltrerExtension(texte, position);
    QTEST(texte, "attendu");
    QTEST(position, "positionAttendue");
  }

  void addToTheDefaults_data() {
    QTest::addColumn<QString>("extension");
    QTest::addColumn<int>("resultat");
    QTest::addColumn<int>("ligne");
    // MP3 is entry 13 of the defaults, so MP4 takes 14 and pushes MPC to 15. A refusal reports row
    // -1.
    QTest::newRow("MP4 between MP3 and MPC") << "MP4" << int(ResultatAjoutFormat::Ajoute) << 14;
    QTest::newRow("first by code point") << "+" << int(ResultatAjoutFormat::Ajoute) << 0;
    QTest::newRow("a digit before 669") << "0" << int(ResultatAjoutFormat::Ajoute) << 0;
    QTest::newRow("last") << "ZZZZ" << int(ResultatAjoutFormat::Ajoute) << 27;
    QTest::newRow("MP+ is there") << "MP+" << int(ResultatAjoutFormat::Existant) << -1;
    QTest::newRow("669 is there") << "669" << int(ResultatAjoutFormat::Existant) << -1;
    // Ajouter neither raises the case nor trims; the box filter does that before it.
    QTest::newRow("lower case") << "mp4" << int(ResultatAjoutFormat::Invalide) << -1;
    QTest::newRow("empty") << "" << int(ResultatAjoutFormat::Invalide) << -1;
    QTest::newRow("blank after") << "MP4 " << int(ResultatAjoutFormat::Invalide) << -1;
    QTest::newRow("five characters") << "ABCDE" << int(ResultatAjoutFormat::Invalide) << -1;
  }
  void addToTheDefaults() {
    QFETCH(QString, extension);
    QFETCH(int, resultat);
    QFETCH(int, ligne);
    TableFormats formats;
    FormatsParDefaut(formats);
    // Slot 27 is included because a successful add brings it into use. The alternating 0 and 1
    // would reveal selections shifted by one place along with the extensions.
    for (int i = 0; i <= 27; ++i) formats.SelFormat[i] = {uint8_t(i % 2), 1};
    const TableFormats avant = formats;
    EditionFormats edition(formats);

    const AjoutFormat ajout = edition.Ajouter(extension);
    QCOMPARE(int(ajout.Resultat), resultat);
    QCOMPARE(ajout.Ligne, ligne);
    QStringList attendu = Defauts();
    if (ligne >= 0) attendu.insert(ligne, extension);
    QCOMPARE(Table(formats), attendu);
    QCOMPARE(edition.Lignes(), attendu);
    QCOMPARE(formats.DernierFormat, ligne >= 0 ? 27 : 26);
    // The selections follow the index: none moved.
    QCOMPARE(formats.SelFormat, avant.SelFormat);
  }

  void removingEveryExtensionLeavesNone() {
    TableFormats formats;
    FormatsParDefaut(formats);
    EditionFormats edition(formats);
    // Row 13 is MP3; once it is gone, MPC moves down into its slot.
    edition.ChoisirLigne(13);
    QVERIFY(edition.Supprimer());
    QCOMPARE(formats.DernierFormat, 25);
    QCOMPARE(formats.ExtFormat[13], QString("MPC"));
    QVERIFY(!edition.SuppressionPossible());
    while (!edition.Lignes().isEmpty()) {
      // A removal leaves no row chosen, so the row must be chosen again before the next one.
      edition.ChoisirLigne(0);
      QVERIFY(edition.Supprimer());
    }
    QCOMPARE(formats.DernierFormat, -1);
    QVERIFY(formats.ExtFormat[0].isEmpty());
    QVERIFY(!edition.Supprimer());
    QCOMPARE(formats.DernierFormat, -1);
  }

  void resetKeepsNoRowChosen() {
    TableFormats formats;
    FormatsParDefaut(formats);
    EditionFormats edition(formats);
    // The added entry makes 28, so the reset also has to shorten the table and blank slot 27.
    QVERIFY(edition.Ajouter("MP4").Resultat == ResultatAjoutFormat::Ajoute);
    edition.ChoisirLigne(5);
    QVERIFY(edition.SuppressionPossible());
    edition.Reinitialiser();
    QVERIFY(!edition.SuppressionPossible());
    QVERIFY(!edition.Supprimer());
    QCOMPARE(formats.DernierFormat, 26);
    QCOMPARE(Table(formats), Defauts());
    QVERIFY(formats.ExtFormat[27].isEmpty());
  }

  void aChosenRowStaysWithItsExtension() {
    TableFormats formats;
    FormatsParDefaut(formats);
    EditionFormats edition(formats);
    edition.ChoisirLigne(20);  // SHN
    QVERIFY(edition.Ajouter("AC3").Resultat == ResultatAjoutFormat::Ajoute);
    // AC3 goes in at 2, after AAC, which pushes SHN from 20 to 21; the chosen row must follow or
    // the removal would hit S3M.
    QCOMPARE(edition.LigneChoisie(), 21);
    QVERIFY(edition.Supprimer());
    QVERIFY(!Table(formats).contains("SHN"));
    QVERIFY(Table(formats).contains("AC3"));
    // One added and one removed leaves rows 0 to 26, so 27 is out of range and chooses nothing.
    edition.ChoisirLigne(27);
    QCOMPARE(edition.LigneChoisie(), -1);
  }

  void anUnsortedTableIsShownSortedAndKeptUntilAChange() {
    TableFormats formats;
    formats.DernierFormat = 2;
    formats.ExtFormat[0] = "WAV";
    formats.ExtFormat[1] = "MP3";
    formats.ExtFormat[2] = "AAC";
    EditionFormats edition(formats);
    QCOMPARE(edition.Lignes(), QStringList({"AAC", "MP3", "WAV"}));
    QCOMPARE(Table(formats), QStringList({"WAV", "MP3", "AAC"}));
    // The first change writes the whole table back in sorted order.
    QVERIFY(edition.Ajouter("OGG").Resultat == ResultatAjoutFormat::Ajoute);
    QCOMPARE(Table(formats), QStringList({"AAC", "MP3", "OGG", "WAV"}));
  }

  void a2002ndExtensionIsRefusedAndTheTableSurvivesTheSettingsFile() {
    DossierProgramme dossier;
    Etat etat;
    etat.CheminAppli = dossier.Chemin();
    etat.Fso = std::make_unique<ServiceLecteurs>(etat.CheminAppli);
    EditionFormats edition(etat.Formats);
    QCOMPARE(etat.Formats.DernierFormat, -1);
    // The step of 7 keeps the numbers distinct, up to 14003 for the last, so no add is refused as
    // a duplicate.
    for (int i = 0; i < TableFormats::Capacite; ++i)
      QVERIFY(edition.Ajouter(Extension(i * 7 + 3)).Resultat == ResultatAjoutFormat::Ajoute);
    QCOMPARE(etat.Formats.DernierFormat, 2000);
    const TableFormats plein = etat.Formats;
    QVERIFY(edition.Ajouter("ZZZZ").Resultat == ResultatAjoutFormat::TropDeFormats);
    // On a full table a known extension is still reported as existing: the duplicate test wins
    // over the limit.
    QVERIFY(edition.Ajouter(plein.ExtFormat[5]).Resultat == ResultatAjoutFormat::Existant);
    QCOMPARE(etat.Formats.ExtFormat, plein.ExtFormat);
    QCOMPARE(etat.Formats.DernierFormat, 2000);
    SelectionnerTousFormats(etat.Formats);

    QVERIFY(SauverReglages(etat, ReglagesAffichage{}));
    Etat lu;
    lu.CheminAppli = dossier.Chemin();
    lu.Fso = std::make_unique<ServiceLecteurs>(lu.CheminAppli);
    // Starting from the defaults shows that reading replaces what the table held. The folder is
    // the one the first state saved to.
    FormatsParDefaut(lu.Formats);
    LireReglages(lu);
    QCOMPARE(lu.Formats.DernierFormat, 2000);
    QCOMPARE(lu.Formats.ExtFormat, plein.ExtFormat);
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    for (int i = 0; i <= 2000; ++i) QCOMPARE(lu.Formats.SelFormat[i], (std::array<uint8_t, 2>{1, 1}));
  }

  void everyExtensionBecomesSelected() {
    TableFormats formats;
    FormatsParDefaut(formats);
    // Half selected entries at 3 and at the last used index, the others being 0, 0; slot 27 lies
    // past the end and must stay 0, 0.
    formats.SelFormat[3] = {0, 1};
    formats.SelFormat[26] = {1, 0};
    SelectionnerTousFormats(formats);
    for (int i = 0; i <= 26; ++i) QCOMPARE(formats.SelFormat[i], (std::array<uint8_t, 2>{1, 1}));
    QCOMPARE(formats.SelFormat[27], (std::array<uint8_t, 2>{0, 0}));
  }
};

QTEST_GUILESS_MAIN(TestEditionFormats)
#include "test_editionformats.moc"
