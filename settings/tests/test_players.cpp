/*
 * Exercises the list of players held in a shared state: stepping through it, adding or modifying,
 * removing, listing, and the trip through the settings file. A fresh program directory and state
 * are built before each test row. Most list tests fill the table by hand, call the function under
 * test, then turn the state into text with Etats and compare it with expected lines, whose marks
 * such as {a} Decoder replaces by real paths. Entry 0 of the table stands for no player, so
 * players start at 1 and a current index of 0 is valid.
 */
#include <QFile>
#include <QTest>
#include <unistd.h>

#include "core/demarrage.h"
#include "settings/players.h"
#include "settings/reglages.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/executable.h"

namespace {

// The players and the current one, as one text a test compares: "Nom|chemin" for entries
// 1..NbPlayers, then "courant: index|caption|path".
QStringList Etats(const Etat& etat) {
  // Comparing the full text also catches a change to an entry that the call should have left
  // alone.
  QStringList lignes;
  for (int i = 1; i <= etat.NbPlayers; ++i) lignes << etat.Players[i][0] + "|" + etat.Players[i][1];
  // The two texts go through one arg call, so a name that itself contains a mark such as %3 is not
  // filled in a second time.
  lignes << QString("courant: %1|%2|%3").arg(etat.PlayerCourant).arg(etat.NomPlayerCourant, etat.CheminPlayerCourant);
  return lignes;
}

}  // namespace

// Qt Test runs the private slots; one whose name ends in _data supplies the rows of the slot named
// without that ending.
class TestPlayers : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  // Declared after dossier, so it is destroyed first, while the directory object is still alive.
  std::unique_ptr<Etat> etat;
  // Three runnable players, a, b and c, in the program directory.
  QString a, b, c;

  // Players "A", "B", "C" of the files a, b, c, the given one current.
  void TroisPlayers(int courant) {
    // The entries are filled before ChoisirPlayer, which takes the current name and path from
    // them. With courant 0 the label becomes "Aucun" and the path is empty.
    etat->NbPlayers = 3;
    etat->Players[1] = {"A", a};
    etat->Players[2] = {"B", b};
    etat->Players[3] = {"C", c};
    ChoisirPlayer(*etat, courant);
  }

  // A path in a test table: a letter names a file of the fixture, anything else is as written.
  QString Chemin(const QString& code) const {
    // Other texts, "/nulle/part" for instance, come back unchanged. The path of n is joined
    // without a separator, so it counts on the directory's path ending with one.
    if (code == "a") return a;
    if (code == "b") return b;
    if (code == "c") return c;
    if (code == "n") return dossier->Chemin() + "n";
    return code;
  }
  QStringList Decoder(const QStringList& lignes) const {
    QStringList decodees;
    for (QString ligne : lignes) {
      // The braces protect ordinary letters: in "Vlc|{n}" the mark becomes a path and the name
      // keeps its letters. ligne is a copy, so the caller's list is not modified.
      for (const char* code : {"a", "b", "c", "n"})
        ligne.replace(QString("{%1}").arg(code), Chemin(code));
      decodees << ligne;
    }
    return decodees;
  }

 private slots:
  // Qt Test calls this before each test function and again before each data row, so a row starts
  // with no players and none of the changes an earlier row made to the state.
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    etat = std::make_unique<Etat>();
    etat->CheminAppli = dossier->Chemin();
    // CheminAppli has to be set first, because the drive service is built from it.
    etat->Fso = std::make_unique<ServiceLecteurs>(etat->CheminAppli);
    FormatsParDefaut(etat->Formats);
    // Entry 0 supplies the label shown when no player is current; its path stays empty.
    etat->Players[0][0] = "Aucun";
    a = Executable(*dossier, "joueurs/a");
    b = Executable(*dossier, "joueurs/b");
    c = Executable(*dossier, "joueurs/c");
    // Kept out of the player list, so a test can add it as a path the list does not know yet.
    Executable(*dossier, "n");
  }

  void arrowsStepThroughAucun_data() {
    QTest::addColumn<int>("nombre");
    QTest::addColumn<int>("courant");
    QTest::addColumn<bool>("suivant");
    QTest::addColumn<QList<int>>("parcours");
    // Index 0 is part of the cycle: next from 3 gives 0, not 1, and previous from 0 gives 3.
    QTest::newRow("next from the last gives none, then the first") << 3 << 3 << true << QList<int>{0, 1, 2};
    QTest::newRow("previous from none gives the last") << 3 << 0 << false << QList<int>{3, 2, 1, 0};
    QTest::newRow("one player and none") << 1 << 1 << true << QList<int>{0, 1};
    // With no players the cycle has the single position 0, so both steps stay there.
    QTest::newRow("no player: next does nothing") << 0 << 0 << true << QList<int>{0, 0};
    QTest::newRow("no player: previous does nothing") << 0 << 0 << false << QList<int>{0, 0};
  }
  void arrowsStepThroughAucun() {
    QFETCH(int, nombre);
    QFETCH(int, courant);
    QFETCH(bool, suivant);
    QFETCH(QList<int>, parcours);
    // Entries 1 to 3 stay filled when the count is lowered below, so a step that ignored NbPlayers
    // would show a real name. With one player, next from 1 must give Aucun and then A, not B.
    TroisPlayers(0);
    etat->NbPlayers = int16_t(nombre);
    ChoisirPlayer(*etat, courant);
    const QString noms[] = {"Aucun", "A", "B", "C"};
    const QString chemins[] = {"", a, b, c};
    for (int attendu : parcours) {
      // The state is not reset between steps, so each step starts from the result of the one
      // before.
      suivant ? PlayerSuivant(*etat) : PlayerPrecedent(*etat);
      QCOMPARE(etat->PlayerCourant, int16_t(attendu));
      QCOMPARE(etat->NomPlayerCourant, noms[attendu]);
      QCOMPARE(etat->CheminPlayerCourant, chemins[attendu]);
    }
  }

  void addOrModify_data() {
    QTest::addColumn<int>("courant");   // -1: no player yet
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<int>("resultat");
    QTest::addColumn<QStringList>("apres");
    const auto ajoute = int(ResultatAjout::Ajoute);
    const auto incorrect = int(ResultatAjout::FichierIncorrect);
    const QStringList inchange = {"A|{a}", "B|{b}", "C|{c}", "courant: 2|B|{b}"};
    QTest::newRow("the first player becomes current")
        << -1 << "Mpv" << "{n}" << ajoute << QStringList{"Mpv|{n}", "courant: 1|Mpv|{n}"};
    QTest::newRow("a new player is added last, the current one stays")
        << 2 << "Vlc" << "{n}" << ajoute << QStringList{"A|{a}", "B|{b}", "C|{c}", "Vlc|{n}", "courant: 2|B|{b}"};
    // The path c belongs to entry 3, so that entry takes the new name and the count stays at 3.
    QTest::newRow("a known path renames its player")
        << 2 << "Autre" << "{c}" << ajoute << QStringList{"A|{a}", "B|{b}", "Autre|{c}", "courant: 2|B|{b}"};
    QTest::newRow("a known name gets the new path")
        << 2 << "A" << "{n}" << ajoute << QStringList{"A|{n}", "B|{b}", "C|{c}", "courant: 2|B|{b}"};
    // The path matches entry 1 and the name matches entry 3. The lower index wins, which leaves
    // two players named C, so names need not be unique.
    QTest::newRow("the first player of the name or the path is the one modified")
        << 2 << "C" << "{a}" << ajoute << QStringList{"C|{a}", "B|{b}", "C|{c}", "courant: 2|B|{b}"};
    QTest::newRow("the current player renamed: the label follows")
        << 2 << "Nouveau" << "{b}" << ajoute << QStringList{"A|{a}", "Nouveau|{b}", "C|{c}", "courant: 2|Nouveau|{b}"};
    QTest::newRow("the current player's new path is the one run")
        << 2 << "B" << "{n}" << ajoute << QStringList{"A|{a}", "B|{n}", "C|{c}", "courant: 2|B|{n}"};
    // Looking the current player up again by its label would now find entry 4. Adding to a list
    // that already has players also leaves index 0 as it is, unlike adding to an empty one.
    QTest::newRow("a player named like the label of none does not become current")
        << 0 << "Aucun" << "{n}" << ajoute << QStringList{"A|{a}", "B|{b}", "C|{c}", "Aucun|{n}", "courant: 0|Aucun|"};
    // Both texts lose their outer blanks, and just the first letter is raised: the result is "Vlc
    // media", not "Vlc Media".
    QTest::newRow("lower-case first letter and blanks")
        << 2 << "  vlc media  " << "  {n} " << ajoute
        << QStringList{"A|{a}", "B|{b}", "C|{c}", "Vlc media|{n}", "courant: 2|B|{b}"};
    QTest::newRow("an accented first letter")
        << 2 << "écouteur"
        << "{n}" << ajoute << QStringList{"A|{a}", "B|{b}", "C|{c}", "Écouteur|{n}", "courant: 2|B|{b}"};
    // The ".." cancels "joueurs", so the stored path equals that of n and can be compared with it
    // as text.
    QTest::newRow("a relative path is taken in the program directory and stored whole")
        << 2 << "Rel" << "joueurs/../n" << ajoute
        << QStringList{"A|{a}", "B|{b}", "C|{c}", "Rel|{n}", "courant: 2|B|{b}"};
    QTest::newRow("a missing file") << 2 << "X" << "{n}.absent" << incorrect << inchange;
    QTest::newRow("a folder") << 2 << "X" << dossier->Chemin() + "joueurs" << incorrect << inchange;
    QTest::newRow("a file that cannot run") << 2 << "X" << dossier->Chemin() + "Tunevault.ini" << incorrect << inchange;
    // The name alone would match entry 2, so the file has to be checked before anything is written
    // to the entry.
    QTest::newRow("a missing file of a known name changes nothing") << 2 << "B"
                                                                    << "/nulle/part" << incorrect << inchange;
  }
  void addOrModify() {
    QFETCH(int, courant);
    QFETCH(QString, nom);
    QFETCH(QString, chemin);
    QFETCH(int, resultat);
    QFETCH(QStringList, apres);
    dossier->CreerFichier("Tunevault.ini", "texte");
    // The rows with -1 keep the empty list made by init.
    if (courant >= 0) TroisPlayers(courant);
    // Replacing the mark inside the text keeps the blanks around it, so "  {n} " reaches
    // AjouterPlayer untrimmed.
    chemin.replace("{n}", Chemin("n"));
    for (const char* code : {"a", "b", "c"}) chemin.replace(QString("{%1}").arg(code), Chemin(code));
    QCOMPARE(int(AjouterPlayer(*etat, nom, chemin)), resultat);
    QCOMPARE(Etats(*etat), Decoder(apres));
  }

  void theTwoHundredAndFirstPlayerIsRefused() {
    etat->NbPlayers = Etat::MaxPlayers;
    // Filled directly, because these paths lie below the file a and so name no file that
    // AjouterPlayer would accept. The index runs up to MaxPlayers itself, since entry 0 is not a
    // player.
    for (int i = 1; i <= Etat::MaxPlayers; ++i)
      etat->Players[i] = {QString("P%1").arg(i), QString("%1/p%2").arg(a).arg(i)};
    ChoisirPlayer(*etat, 7);
    const QStringList avant = Etats(*etat);
    // Neither text is known to the list, so this would need entry 201. The file n is acceptable,
    // which leaves the full table as the reason for the refusal.
    QCOMPARE(AjouterPlayer(*etat, "Nouveau", Chemin("n")), ResultatAjout::TropDePlayers);
    QCOMPARE(Etats(*etat), avant);
    // Modifying one of the 200 is still allowed.
    QCOMPARE(AjouterPlayer(*etat, "P200", Chemin("n")), ResultatAjout::Ajoute);
    QCOMPARE(etat->NbPlayers, int16_t(200));
    // The name P200 matched entry 200, which took the new path without using another entry.
    QCOMPARE(etat->Players[200][1], Chemin("n"));
  }

  void remove_data() {
    QTest::addColumn<int>("courant");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<bool>("retire");
    QTest::addColumn<QStringList>("apres");
    QTest::newRow("before the current one: its index is lowered")
        << 2 << "A" << "{a}" << true << QStringList{"B|{b}", "C|{c}", "courant: 1|B|{b}"};
    // C moves from entry 3 to entry 2 when B goes, so the index stays 2 but now means another
    // player.
    QTest::newRow("the current one: the last becomes current")
        << 2 << "B" << "{b}" << true << QStringList{"A|{a}", "C|{c}", "courant: 2|C|{c}"};
    QTest::newRow("the current last one: the new last becomes current")
        << 3 << "C" << "{c}" << true << QStringList{"A|{a}", "B|{b}", "courant: 2|B|{b}"};
    QTest::newRow("after the current one") << 1 << "C" << "{c}" << true
                                           << QStringList{"A|{a}", "B|{b}", "courant: 1|A|{a}"};
    // Index 0 must neither be lowered to -1 nor be replaced by the last player.
    QTest::newRow("while none is current, none stays current")
        << 0 << "B" << "{b}" << true << QStringList{"A|{a}", "C|{c}", "courant: 0|Aucun|"};
    QTest::newRow("blanks around the boxes") << 2 << " A  " << "  {a} " << true
                                             << QStringList{"B|{b}", "C|{c}", "courant: 1|B|{b}"};
    // Name and path have to match the same entry: A is entry 1 and b is the path of entry 2, so
    // nothing is removed.
    QTest::newRow("the name without its path") << 2 << "A" << "{b}" << false
                                               << QStringList{"A|{a}", "B|{b}", "C|{c}", "courant: 2|B|{b}"};
    QTest::newRow("letter case counts") << 2 << "a" << "{a}" << false
                                        << QStringList{"A|{a}", "B|{b}", "C|{c}", "courant: 2|B|{b}"};
  }
  void remove() {
    QFETCH(int, courant);
    QFETCH(QString, nom);
    QFETCH(QString, chemin);
    QFETCH(bool, retire);
    QFETCH(QStringList, apres);
    TroisPlayers(courant);
    for (const char* code : {"a", "b", "c"}) chemin.replace(QString("{%1}").arg(code), Chemin(code));
    QCOMPARE(SupprimerPlayer(*etat, nom, chemin), retire);
    QCOMPARE(Etats(*etat), Decoder(apres));
  }

  void removingTheOnlyPlayerLeavesNone() {
    // The last remaining player would normally take over; with none left, the index falls to 0 and
    // the label to that of entry 0.
    etat->NbPlayers = 1;
    etat->Players[1] = {"A", a};
    ChoisirPlayer(*etat, 1);
    QVERIFY(SupprimerPlayer(*etat, "A", a));
    QCOMPARE(Etats(*etat), QStringList{"courant: 0|Aucun|"});
    // The freed entry is cleared as well, not merely left beyond the count.
    QVERIFY(etat->Players[1][0].isEmpty());
  }

  // Two players of one name: the current one is known by its entry, not by its name.
  void twoPlayersOfOneName() {
    etat->NbPlayers = 3;
    etat->Players[1] = {"Lecteur", a};
    etat->Players[2] = {"Lecteur", b};
    etat->Players[3] = {"C", c};
    // Were the current player recognized by name, removing entry 1 would look like removing the
    // current one, and C would take over. By entry, index 2 just drops to 1.
    ChoisirPlayer(*etat, 2);
    QVERIFY(SupprimerPlayer(*etat, "Lecteur", a));
    QCOMPARE(Etats(*etat), Decoder({"Lecteur|{b}", "C|{c}", "courant: 1|Lecteur|{b}"}));
    // The rows tell the two apart by their entries.
    etat->Players[3] = {"lecteur", a};
    // The removal left two players, so the entry written by hand counts as a player once NbPlayers
    // includes it.
    etat->NbPlayers = 3;
    QList<int> index;
    QStringList noms;
    for (const LignePlayer& ligne : LignesPlayers(*etat)) {
      index << ligne.Index;
      noms << ligne.Nom;
    }
    // "Lecteur" and "lecteur" differ in case alone, and entry 1 is listed before entry 3.
    QCOMPARE(noms, (QStringList{"C", "Lecteur", "lecteur"}));
    QCOMPARE(index, (QList<int>{2, 1, 3}));
  }

  void rowsInTheListsOrder() {
    etat->NbPlayers = 5;
    const QStringList noms = {"winamp", "Écho", "Audacious", "echo", "Zinf"};
    for (int i = 1; i <= 5; ++i) etat->Players[i] = {noms[i - 1], QString("/p%1").arg(i)};
    QStringList vus;
    for (const LignePlayer& ligne : LignesPlayers(*etat)) vus << QString("%1 %2").arg(ligne.Nom).arg(ligne.Index);
    // Case is ignored and É sorts beside e: plain character codes would give Audacious, Zinf,
    // echo, winamp, Écho. The accent places echo before Écho although its entry number is higher.
    QCOMPARE(vus, (QStringList{"Audacious 3", "echo 4", "Écho 2", "winamp 1", "Zinf 5"}));
  }

  void addButtonNeedsBothTexts_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<bool>("possible");
    // The answer depends on the texts: true is expected whether or not this file exists on the
    // machine.
    QTest::newRow("both") << "Vlc" << "/usr/bin/vlc" << true;
    QTest::newRow("no name") << "" << "/usr/bin/vlc" << false;
    QTest::newRow("blank name") << "   " << "/usr/bin/vlc" << false;
    QTest::newRow("no path") << "Vlc" << "" << false;
    QTest::newRow("blank path") << "Vlc" << "  " << false;
  }
  void addButtonNeedsBothTexts() {
    QFETCH(QString, nom);
    QFETCH(QString, chemin);
    QFETCH(bool, possible);
    QCOMPARE(AjoutPossible(nom, chemin), possible);
  }

  void usablePlayer() {
    TroisPlayers(2);
    QVERIFY(PlayerUtilisable(*etat));
    ChoisirPlayer(*etat, 0);
    QVERIFY(!PlayerUtilisable(*etat));
    ChoisirPlayer(*etat, 3);
    // The file disappears after its player was chosen, so PlayerUtilisable has to look at the disk
    // when called instead of relying on the choice.
    QVERIFY(QFile::remove(c));
    QVERIFY(!PlayerUtilisable(*etat));
  }

  void unreadableFileIsRefused() {
    // Permission bits do not stop root from reading, so the refusal could not be observed.
    if (geteuid() == 0) QSKIP("root reads every file");
    // The file stays executable, which leaves the missing read permission as the reason for
    // refusing it.
    QFile::setPermissions(Chemin("n"), QFile::ExeOwner | QFile::WriteOwner);
    QCOMPARE(AjouterPlayer(*etat, "N", Chemin("n")), ResultatAjout::FichierIncorrect);
  }

  // Names and paths with commas and leading blanks, 200 of them, come back from the file.
  void twoHundredPlayersComeBackFromTheSettings() {
    etat->NbPlayers = Etat::MaxPlayers;
    // Player 1 is " Lecteur, 1" with "  /opt/mon lecteur,1/bin"; player 6 is "Lecteur 6," with
    // "/usr/bin/p,6 ". Commas and outer blanks thus occur in names and in paths, at either end.
    for (int i = 1; i <= Etat::MaxPlayers; ++i)
      etat->Players[i] = {QString(i % 2 ? " Lecteur, %1" : "Lecteur %1,").arg(i),
                          QString(i % 3 ? "  /opt/mon lecteur,%1/bin" : "/usr/bin/p,%1 ").arg(i)};
    // Entry 199 has leading blanks in both its name and its path, so the separately saved current
    // texts are tested with them too.
    ChoisirPlayer(*etat, 199);
    QVERIFY(SauverReglages(*etat, ReglagesAffichage{}));
    Etat lu;
    lu.CheminAppli = etat->CheminAppli;
    lu.Fso = std::make_unique<ServiceLecteurs>(lu.CheminAppli);
    // The label of entry 0 is not part of the settings file, so the reader's state needs it
    // beforehand.
    lu.Players[0][0] = "Aucun";
    LireReglages(lu);
    QCOMPARE(lu.NbPlayers, int16_t(200));
    for (int i = 1; i <= Etat::MaxPlayers; ++i) QCOMPARE(lu.Players[i], etat->Players[i]);
    QCOMPARE(Etats(lu), Etats(*etat));
  }

  void savedCurrentPlayerOutsideTheListIsNone_data() {
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<int>("courant");
    QTest::newRow("one of the players") << " 2 " << 2;
    // The writer's table still holds C in entry 3, but just two players are saved, so 3 is outside
    // the list that is read.
    QTest::newRow("past the players") << " 3 " << 0;
    QTest::newRow("past the table") << " 201 " << 0;
    QTest::newRow("negative") << "-1 " << 0;
    // The index is an int16_t, whose largest value is 32767, so the number has to be checked
    // before it is narrowed.
    QTest::newRow("beyond 16 bits") << " 70000 " << 0;
  }
  void savedCurrentPlayerOutsideTheListIsNone() {
    QFETCH(QString, ligne);
    QFETCH(int, courant);
    TroisPlayers(2);
    etat->NbPlayers = 2;
    etat->HauteurPrincipale = 9001;
    QVERIFY(SauverReglages(*etat, ReglagesAffichage{}));
    QFile fichier(dossier->Fichier("Tunevault.ini"));
    QVERIFY(fichier.open(QIODevice::ReadOnly));
    // The text after the final line break is kept as an empty last item, so joining the list again
    // restores that break.
    QStringList lignes = QString::fromUtf8(fichier.readAll()).split("\r\n");
    fichier.close();
    // After the formats (1 + 27 x 3 lines) and the 11 sizes and states.
    const int position = 1 + 27 * 3 + 11;
    QVERIFY(lignes.size() > position);
    // Confirms that this line is the current player before it is overwritten; a change of layout
    // fails here instead of damaging another value.
    QCOMPARE(lignes[position], QString(" 2 "));
    lignes[position] = ligne;
    QVERIFY(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
    fichier.write(lignes.join("\r\n").toUtf8());
    fichier.close();

    Etat lu;
    lu.CheminAppli = etat->CheminAppli;
    lu.Fso = std::make_unique<ServiceLecteurs>(lu.CheminAppli);
    lu.Players[0][0] = "Aucun";
    const ReglagesAffichage affichage = LireReglages(lu);
    QCOMPARE(lu.PlayerCourant, int16_t(courant));
    QCOMPARE(lu.NomPlayerCourant, courant ? QString("B") : QString("Aucun"));
    // The file still carries the name and path saved for B, so a rejected index has to discard
    // both of them.
    QCOMPARE(lu.CheminPlayerCourant, courant ? b : QString());
    QCOMPARE(lu.NbPlayers, int16_t(2));
    // The rest of the file is read.
    QCOMPARE(affichage.Option1, true);
    QCOMPARE(lu.HauteurPrincipale, 9001);
  }
};

// Creates a main without a GUI application, so no display is needed. The .moc include after it is
// required because a Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestPlayers)
#include "test_players.moc"
