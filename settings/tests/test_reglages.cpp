/*
 * Checks that the settings survive being written and read, that the file keeps its line layout,
 * and that missing or damaged files fall back to defaults. Tests fill a state and a set of display
 * settings, save them, sometimes alter single lines of the file, then read into a second state
 * prepared by EtatDeDepart. The file holds one value per line and is read in order, so the tests
 * address values by zero-based line number, and one wrong line affects what comes after it. Adding
 * a value to the format means recomputing those numbers.
 */
#include <QFile>
#include <QTest>

#include "core/demarrage.h"
#include "settings/reglages.h"
#include "testsupport/dossierprogramme.h"

namespace {

// A state as the program holds it before the settings file is read.
void EtatDeDepart(Etat& etat, const DossierProgramme& dossier) {
  // The path comes first because the drive service is built from it.
  etat.CheminAppli = dossier.Chemin();
  etat.Fso = std::make_unique<ServiceLecteurs>(etat.CheminAppli);
  // The default table must be in place before reading: it is what remains when the file's
  // extensions cannot be used.
  FormatsParDefaut(etat.Formats);
  etat.Players[0][0] = "Aucun";
}

// Every value away from its default, with the texts that are easy to get wrong.
ReglagesAffichage Remplir(Etat& etat) {
  TableFormats& f = etat.Formats;
  // DernierFormat is the last index, so 29 means 30 formats. The two boxes of a format differ, {0,
  // 1} for format 2 and {1, 0} for format 3, so exchanged columns would be noticed.
  f.DernierFormat = 29;
  for (int i = 0; i <= 29; ++i) {
    f.ExtFormat[i] = QString("E%1").arg(i, 2, 10, QChar('0'));
    f.SelFormat[i] = {uint8_t(i % 2), uint8_t((i + 1) % 2)};
  }
  // The sizes differ from one another, so two fields read in the wrong order cannot pass
  // unnoticed.
  etat.HauteurInfoCopie = 5001; etat.HauteurInfoRech = 5002; etat.HauteurPrincipale = 9003;
  etat.LargeurInfoCopie = 6004; etat.LargeurInfoRech = 6005; etat.LargeurPrincipale = 12006;
  etat.LargeurListeCD = 3007; etat.LargeurListeMorceaux = 7008;
  etat.EtatInfoCopie = 1; etat.EtatInfoRech = 0; etat.EtatPrincipale = 2;
  etat.PlayerCourant = 2;
  // Has to agree with entry 2 of the table, as does the path set further down, because player 2 is
  // the current one.
  etat.NomPlayerCourant = " Lecteur, deux";
  etat.NbPlayers = 2;
  etat.Players[1] = {"Un", "/usr/bin/lecteur,un"};
  etat.Players[2] = {" Lecteur, deux", "  /opt/mon lecteur/bin"};
  etat.OptionIgnorer = 2; etat.OptionDoublons = 1; etat.SansRepertoires = 1;
  // Must be one of the CD-ROM drives that init declares, since reading replaces a drive that is
  // not one.
  etat.LecteurCD = "E:";
  etat.DossierDestination = "\\Musique\\Copies";
  etat.LecteurDestination = "C: [DISQUE]";
  etat.NomCD = "L'été \"85\"";
  etat.CheminPlayerCourant = "  /opt/mon lecteur/bin";
  ReglagesAffichage a;
  a.Police = " Police, large";
  a.Gras = true; a.Italique = true; a.TaillePolice = 13;
  // A negative colour checks that the sign survives; the value lies five above the lowest 32-bit
  // integer.
  a.CouleurTexte = 0x0000FF; a.CouleurFond = -2147483643;
  a.Option1 = false; a.Option2 = false; a.Option3 = true;
  a.Check1 = true; a.Check3 = false; a.CheckAutoRefresh = true;
  a.Historique = QStringList{"rock", "  avec des blancs", "ÉTÉ"};
  return a;
}

QStringList Lignes(const QString& chemin) {
  QFile fichier(chemin);
  fichier.open(QIODevice::ReadOnly);
  QStringList lignes = QString::fromUtf8(fichier.readAll()).split("\r\n");
  // The file ends with a line break, so the split yields one empty item too many. An empty file
  // gives an empty list.
  lignes.removeLast();
  return lignes;
}

void Ecrire(const QString& chemin, const QStringList& lignes) {
  QFile fichier(chemin);
  fichier.open(QIODevice::WriteOnly | QIODevice::Truncate);
  // The closing break keeps the last line complete, as Lignes expects. An empty list gives an
  // empty file, not one blank line.
  fichier.write((lignes.join("\r\n") + (lignes.isEmpty() ? "" : "\r\n")).toUtf8());
}

}  // namespace

class TestReglages : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  QString Ini() const { return dossier->Fichier("Tunevault.ini"); }

  // Writes the full settings file of Remplir and returns its lines.
  QStringList FichierComplet() {
    Etat etat;
    EtatDeDepart(etat, *dossier);
    const ReglagesAffichage affichage = Remplir(etat);
    // QVERIFY returns without a value, so it cannot be used in a function that returns a list;
    // qFatal ends the program instead.
    if (!SauverReglages(etat, affichage)) qFatal("cannot save");
    return Lignes(Ini());
  }

 private slots:
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    // A new directory has no settings file yet. E: is the one CD-ROM drive, which the tests of the
    // saved and of the default drive rely on.
    dossier->EcrireLecteurs({dossier->LecteurDansDossier('D', "fixe"), dossier->LecteurDansDossier('E', "cdrom")});
  }

  void everyGroupComesBack() {
    FichierComplet();
    Etat lu;
    EtatDeDepart(lu, *dossier);
    const ReglagesAffichage a = LireReglages(lu);
    // The expected values come from a second state filled by Remplir that never goes through the
    // file.
    Etat attendu;
    EtatDeDepart(attendu, *dossier);
    const ReglagesAffichage b = Remplir(attendu);

    QCOMPARE(lu.Formats.DernierFormat, 29);
    for (int i = 0; i <= 29; ++i) {
      QCOMPARE(lu.Formats.ExtFormat[i], attendu.Formats.ExtFormat[i]);
      QCOMPARE(lu.Formats.SelFormat[i], attendu.Formats.SelFormat[i]);
    }
    QCOMPARE(lu.HauteurInfoCopie, 5001); QCOMPARE(lu.HauteurInfoRech, 5002); QCOMPARE(lu.HauteurPrincipale, 9003);
    QCOMPARE(lu.LargeurInfoCopie, 6004); QCOMPARE(lu.LargeurInfoRech, 6005); QCOMPARE(lu.LargeurPrincipale, 12006);
    QCOMPARE(lu.LargeurListeCD, 3007); QCOMPARE(lu.LargeurListeMorceaux, 7008);
    QCOMPARE(lu.EtatInfoCopie, 1); QCOMPARE(lu.EtatInfoRech, 0); QCOMPARE(lu.EtatPrincipale, 2);
    QCOMPARE(lu.PlayerCourant, int16_t(2));
    QCOMPARE(lu.NomPlayerCourant, attendu.NomPlayerCourant);
    QCOMPARE(lu.NbPlayers, int16_t(2));
    QCOMPARE(lu.Players[1], attendu.Players[1]);
    QCOMPARE(lu.Players[2], attendu.Players[2]);
    QCOMPARE(a.Police, b.Police);
    QCOMPARE(a.Gras, true); QCOMPARE(a.Italique, true); QCOMPARE(a.TaillePolice, 13);
    QCOMPARE(a.CouleurTexte, b.CouleurTexte); QCOMPARE(a.CouleurFond, b.CouleurFond);
    QCOMPARE(a.Option1, false); QCOMPARE(a.Option2, false); QCOMPARE(a.Option3, true);
    QCOMPARE(a.Check1, true); QCOMPARE(a.Check3, false); QCOMPARE(a.CheckAutoRefresh, true);
    QCOMPARE(lu.OptionIgnorer, uint8_t(2)); QCOMPARE(lu.OptionDoublons, uint8_t(1)); QCOMPARE(lu.SansRepertoires, uint8_t(1));
    QCOMPARE(lu.LecteurCD, QString("E:"));
    QCOMPARE(lu.DossierDestination, attendu.DossierDestination);
    QCOMPARE(lu.LecteurDestination, attendu.LecteurDestination);
    QCOMPARE(lu.NomCD, attendu.NomCD);
    QCOMPARE(lu.CheminPlayerCourant, attendu.CheminPlayerCourant);
    QCOMPARE(a.Historique, b.Historique);
  }

  void fileLayoutWithTheDefaultTable() {
    Etat etat;
    EtatDeDepart(etat, *dossier);
    etat.Formats.SelFormat[13][0] = 1;
    QVERIFY(SauverReglages(etat, ReglagesAffichage{}));
    const QStringList lignes = Lignes(Ini());
    // The first line is the index of the last format, so 27 formats are announced as 26. Numbers
    // have a blank on each side; a minus sign takes the place of the first one.
    QCOMPARE(lignes[0], QString(" 26 "));
    QCOMPARE(lignes[1], QString("669"));
    QCOMPARE(lignes[27], QString("YM"));
    QCOMPARE(lignes[28 + 13], QString(" 1 "));
    // 1 + 27 x 3 lines come before the window sizes.
    QCOMPARE(lignes[82], QString(" %1 ").arg(etat.HauteurInfoCopie));
    // Gives 102. No player is saved here, so the player part is its three fixed lines: index, name
    // and count.
    const int options = 82 + 11 + 3 + 6;  // sizes and states, player, font and colours
    // A chosen option is written as 255, unlike a ticked check box, which is written as 1.
    QCOMPARE(lignes.mid(options, 3), QStringList({" 255 ", " 0 ", " 0 "}));
    // The expected text has no leading blank because this colour is negative.
    QCOMPARE(lignes[options - 2], QString("%1 ").arg(CouleurSystemeTexte));
    // An empty history is its count and no line.
    QCOMPARE(lignes.last(), QString(" 0 "));
    QCOMPARE(lignes.size(), options + 3 + 3 + 3 + 5 + 1);
    QFile brut(Ini());
    // The raw bytes show the blanks around numbers, the unquoted texts and the CR LF ends that
    // Lignes has already split away.
    brut.open(QIODevice::ReadOnly);
    QVERIFY(brut.readAll().startsWith(" 26 \r\n669\r\nAAC\r\n"));
  }

  void missingFileIsAFirstStart() {
    Etat etat;
    EtatDeDepart(etat, *dossier);
    // init writes no settings file, so there is nothing to read. The drive is still looked up,
    // which is why LecteurCD is expected to be E: below.
    const ReglagesAffichage a = LireReglages(etat);
    QCOMPARE(etat.Formats.DernierFormat, 26);
    QCOMPARE(etat.HauteurPrincipale, Etat().HauteurPrincipale);
    QCOMPARE(etat.NbPlayers, int16_t(0));
    QCOMPARE(a.Option1, true);
    QCOMPARE(a.Police, ReglagesAffichage().Police);
    QCOMPARE(etat.LecteurCD, QString("E:"));  // the only CD-ROM drive
    // A first start shows and copies every format.
    for (int i = 0; i <= 26; ++i) QCOMPARE(etat.Formats.SelFormat[i], (std::array<uint8_t, 2>{1, 1}));
  }

  // A damaged or cut file is read up to the damage; every later value keeps its default.
  void damagedFileIsReadAsFarAsItGoes_data() {
    QTest::addColumn<QString>("maniere");
    QTest::addColumn<int>("ligne");
    QTest::addColumn<QString>("dernierLu");
    // Line numbers in the file of Remplir: 30 formats take lines 0..90.
    QTest::newRow("cut inside the extensions") << "couper" << 10 << "rien";
    QTest::newRow("blank extension") << "texte" << 5 << "rien";
    QTest::newRow("text for the main height") << "texte" << 93 << "HauteurInfoRech";
    QTest::newRow("cut inside the players") << "couper" << 107 << "Players1";
    QTest::newRow("check box value 7") << "sept" << 118 << "Option3";
    QTest::newRow("cut inside the history") << "couper" << 131 << "Historique1";
    QTest::newRow("2001 extensions") << "absurde" << 0 << "rien";
    // One more than the table can hold. The count is refused and no player is read, though the
    // name on the line before was.
    QTest::newRow("201 players") << "absurde" << 104 << "NomPlayerCourant";
    QTest::newRow("51 history entries") << "absurde" << 129 << "CheminPlayerCourant";
    QTest::newRow("negative player count") << "negatif" << 104 << "NomPlayerCourant";
  }
  void damagedFileIsReadAsFarAsItGoes() {
    QFETCH(QString, maniere);
    QFETCH(int, ligne);
    QFETCH(QString, dernierLu);
    QStringList lignes = FichierComplet();
    // These three checks tie the line numbers of the rows to the real layout, so a shifted file
    // fails here and not in a misleading comparison later.
    QCOMPARE(lignes[91], QString(" 5001 "));       // the first window size
    QCOMPARE(lignes[104], QString(" 2 "));         // the player count
    QCOMPARE(lignes[129], QString(" 3 "));         // the history count
    if (maniere == "couper") lignes = lignes.mid(0, ligne);
    else if (maniere == "texte") lignes[ligne] = ligne == 5 ? "" : "abc";
    else if (maniere == "sept") lignes[ligne] = " 7 ";
    else if (maniere == "absurde") lignes[ligne] = ligne == 0 ? " 2001 " : ligne == 104 ? " 201 " : " 51 ";
    else lignes[ligne] = "-1 ";
    Ecrire(Ini(), lignes);

    Etat etat;
    EtatDeDepart(etat, *dossier);
    const ReglagesAffichage a = LireReglages(etat);
    const ReglagesAffichage defaut;
    // The order must be that of the values in the file, because lu compares positions in this
    // list. A new landmark has to be inserted at its place, not appended.
    const QStringList ordre = {"rien", "HauteurInfoRech", "NomPlayerCourant", "Players1", "Option3",
                               "CheminPlayerCourant", "Historique1"};
    const int rang = ordre.indexOf(dernierLu);
    // A misspelt landmark in a row would give -1 and make each expectation below a default.
    QVERIFY(rang >= 0);
    // Tells whether a landmark was reached: when the last good value is "Players1", it is true for
    // "NomPlayerCourant" and false for "Option3".
    auto lu = [&](const QString& repere) { return ordre.indexOf(repere) <= rang; };

    QCOMPARE(etat.Formats.DernierFormat, lu("HauteurInfoRech") ? 29 : 26);
    QCOMPARE(etat.Formats.ExtFormat[0], lu("HauteurInfoRech") ? QString("E00") : QString("669"));
    // Selections as read, or every one selected when they could not be read.
    QCOMPARE(etat.Formats.SelFormat[2], (std::array<uint8_t, 2>{uint8_t(lu("HauteurInfoRech") ? 0 : 1), 1}));
    QCOMPARE(etat.HauteurInfoRech, lu("HauteurInfoRech") ? 5002 : Etat().HauteurInfoRech);
    QCOMPARE(etat.HauteurPrincipale, lu("NomPlayerCourant") ? 9003 : Etat().HauteurPrincipale);
    // A current player cut off with the players is none.
    QCOMPARE(etat.PlayerCourant, int16_t(lu("Option3") ? 2 : 0));
    // Three outcomes: the saved name if the players were read, "Aucun" if reading stopped among
    // them, and the initial label if it stopped earlier.
    QCOMPARE(etat.NomPlayerCourant, lu("Option3")            ? QString(" Lecteur, deux")
                                    : lu("NomPlayerCourant") ? QString("Aucun")
                                                             : Etat().NomPlayerCourant);
    // The cut after the first player keeps that player, but the saved index 2 is then past the
    // list and becomes 0.
    QCOMPARE(etat.NbPlayers, int16_t(dernierLu == "Players1" ? 1 : lu("Option3") ? 2 : 0));
    QCOMPARE(a.Police, lu("Option3") ? QString(" Police, large") : defaut.Police);
    QCOMPARE(a.Option3, lu("Option3"));
    QCOMPARE(a.Check1, lu("CheminPlayerCourant"));
    QCOMPARE(etat.CheminPlayerCourant, lu("CheminPlayerCourant") ? QString("  /opt/mon lecteur/bin") : QString());
    // A history count of 51 is refused as a whole, so that row expects an empty list, like the
    // rows damaged earlier.
    QCOMPARE(a.Historique, dernierLu == "Historique1" ? QStringList{"rock"} : QStringList{});
  }

  void cdRomDriveIsVerified_data() {
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QString>("sauve");
    QTest::addColumn<QString>("attendu");
    // D: is a CD-ROM drive too and comes earlier, but a saved drive that is still valid is kept.
    QTest::newRow("still a CD-ROM drive") << QStringList{"cdrom", "fixe", "cdrom"} << "F:" << "F:";
    // Both E: and F: qualify, and the first in the list is taken.
    QTest::newRow("no longer one") << QStringList{"fixe", "cdrom", "cdrom"} << "D:" << "E:";
    QTest::newRow("drive gone") << QStringList{"fixe", "amovible", "cdrom"} << "Q:" << "F:";
    // With nothing to replace it, the saved letter stays even though no such drive exists.
    QTest::newRow("no CD-ROM drive") << QStringList{"fixe", "reseau", "amovible"} << "Q:" << "Q:";
  }
  void cdRomDriveIsVerified() {
    QFETCH(QStringList, types);
    QFETCH(QString, sauve);
    QFETCH(QString, attendu);
    // The drive list is written before the state creates its drive service, so the service meets
    // the list of this row.
    dossier->EcrireLecteurs({dossier->LecteurDansDossier('D', types[0]), dossier->LecteurDansDossier('E', types[1]),
                             dossier->LecteurDansDossier('F', types[2])});
    Etat etat;
    EtatDeDepart(etat, *dossier);
    etat.LecteurCD = sauve;
    VerifierLecteurCD(etat);
    QCOMPARE(etat.LecteurCD, attendu);
  }

  // The file's format says 1 for a ticked box (2 is grayed); a grayed box reads as ticked.
  void checkBoxesAreWrittenAsOne_data() {
    QTest::addColumn<QString>("ecrit");
    QTest::addColumn<bool>("lu");
    QTest::newRow("not ticked") << " 0 " << false;
    QTest::newRow("ticked") << " 1 " << true;
    QTest::newRow("grayed") << " 2 " << true;
  }
  void checkBoxesAreWrittenAsOne() {
    QFETCH(QString, ecrit);
    QFETCH(bool, lu);
    Etat etat;
    EtatDeDepart(etat, *dossier);
    ReglagesAffichage affichage;
    affichage.Check1 = affichage.Check3 = affichage.CheckAutoRefresh = true;
    QVERIFY(SauverReglages(etat, affichage));
    QStringList lignes = Lignes(Ini());
    // Gives 105, the first of the three check boxes.
    const int cases = 82 + 11 + 3 + 6 + 3;  // after the sizes, the player, the font, the colours and the options
    QCOMPARE(lignes.mid(cases, 3), QStringList({" 1 ", " 1 ", " 1 "}));
    for (int i = 0; i < 3; ++i) lignes[cases + i] = ecrit;
    Ecrire(Ini(), lignes);
    Etat relu;
    EtatDeDepart(relu, *dossier);
    const ReglagesAffichage a = LireReglages(relu);
    QCOMPARE(a.Check1, lu);
    QCOMPARE(a.Check3, lu);
    QCOMPARE(a.CheckAutoRefresh, lu);
    // Saving what was read shows the conversion: 2 is read as ticked and comes back as 1, so the
    // grayed state is not kept.
    QVERIFY(SauverReglages(relu, a));
    QCOMPARE(Lignes(Ini()).mid(cases, 3), QStringList(3, lu ? " 1 " : " 0 "));
  }

  // A file that gives no sound selection leaves no format unselected: a full catalogue
  // would otherwise show no track, with no word why.
  void unreadableSelectionsSelectEveryFormat_data() {
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<int>("formats");
    QTest::addColumn<int>("nonSelectionnes");  // the first boxes of the main window read as 0
    // A last index of 2 announces three formats, so six selection lines should follow: three first
    // boxes, then three second ones.
    const QByteArray trois(" 2 \r\nMP3\r\nOGG\r\nWAV\r\n");
    QTest::newRow("empty") << QByteArray() << 27 << 0;
    // The explicit length of 23 is needed because the text contains a zero byte, at which a plain
    // C string would end.
    QTest::newRow("garbage") << QByteArray("\x01\xff\xfe garbage \x00\r\n\x89PNG\r\n\x1a\n", 23) << 27 << 0;
    QTest::newRow("text where the count is") << QByteArray("vingt-six\r\n669\r\n") << 27 << 0;
    // Two of three announced extensions are present. The default 27 formats stay, not a mixture of
    // both tables.
    QTest::newRow("cut inside the extensions") << QByteArray(" 2 \r\nMP3\r\nOGG\r\n") << 27 << 0;
    // One selection was read, so format 0 keeps its 0 and the boxes after it become 1.
    QTest::newRow("cut inside the selections") << trois + " 0 \r\n" << 3 << 1;
    // The 0 after the damaged line is ignored: two boxes stay at 0, and format 2 is selected
    // although a readable value follows.
    QTest::newRow("garbage in the selections") << trois + " 0 \r\n 0 \r\n#!\r\n 0 \r\n" << 3 << 2;
  }
  void unreadableSelectionsSelectEveryFormat() {
    QFETCH(QByteArray, contenu);
    QFETCH(int, formats);
    QFETCH(int, nonSelectionnes);
    QFile fichier(Ini());
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    fichier.write(contenu);
    fichier.close();
    Etat etat;
    EtatDeDepart(etat, *dossier);
    LireReglages(etat);
    QCOMPARE(etat.Formats.DernierFormat, formats - 1);
    // The damage lies within the first boxes at the latest, so the second box is expected to be 1
    // for each format.
    for (int i = 0; i < formats; ++i)
      QCOMPARE(etat.Formats.SelFormat[i], (std::array<uint8_t, 2>{uint8_t(i < nonSelectionnes ? 0 : 1), 1}));
    // The values after the damage keep the first start's.
    QCOMPARE(etat.HauteurPrincipale, Etat().HauteurPrincipale);
  }

  void lineBreaksInTextsCannotShiftLaterValues() {
    Etat etat;
    EtatDeDepart(etat, *dossier);
    // Written as it is, this name would take two lines, and each later value would be read one
    // line too early.
    etat.NomCD = "deux\r\nlignes";
    ReglagesAffichage affichage;
    affichage.Historique = {"a\nb"};
    QVERIFY(SauverReglages(etat, affichage));
    Etat lu;
    EtatDeDepart(lu, *dossier);
    // The breaks are removed, not replaced by a blank: "a\nb" becomes "ab". The history comes last
    // in the file, so its correct return also shows that nothing before it moved.
    QCOMPARE(LireReglages(lu).Historique, QStringList{"ab"});
    QCOMPARE(lu.NomCD, QString("deuxlignes"));
  }
};

QTEST_GUILESS_MAIN(TestReglages)
#include "test_reglages.moc"
