/*
 * Puts the clash window through its texts, its geometry, the filter on the new name and the answer
 * it gives back. A fresh owner widget is shown before each test and destroyed after it. Tests of
 * the modal loop queue their actions with QuandOuverte first and then make the blocking call,
 * either Demander or a function that opens the window itself. The queued action has to end with a
 * button press the window accepts, since Escape and close requests do not release the loop.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "compare/frmexistefich.h"
#include "platform/formes/utilisateurfenetre.h"
#include "testsupport/controles.h"

namespace {

// Runs `action` on the clash window once it is up, from inside its modal loop.
void QuandOuverte(QWidget& proprietaire, std::function<void(FrmExisteFich&)> action) {
  // A zero timer fires only once an event loop runs, so this has to be called before the blocking
  // call, whose own loop then delivers it. The action is captured by copy because this function
  // has returned by then. Using the owner as context drops the timer if the owner dies first.
  QTimer::singleShot(0, &proprietaire, [&proprietaire, action] {
    // The search goes through the owner's children by object name, so it works only while the
    // window is parented to that widget and keeps this name.
    auto* fenetre = proprietaire.findChild<FrmExisteFich*>(QStringLiteral("FrmExisteFich"));
    QVERIFY(fenetre);
    QVERIFY(QTest::qWaitForWindowExposed(fenetre));
    action(*fenetre);
  });
}

}  // namespace

// The owner is rebuilt for each test, so a window parented to it cannot survive into the next one
// and be found by QuandOuverte.
class TestFrmExisteFich : public QObject {
  Q_OBJECT

  std::unique_ptr<QWidget> proprietaire;

 private slots:
  void init() {
    proprietaire = std::make_unique<QWidget>();
    // A definite position and size give the centring check something to measure against, and
    // waiting for exposure lets the frame geometry settle first.
    proprietaire->setGeometry(120, 90, 800, 560);
    proprietaire->show();
    QVERIFY(QTest::qWaitForWindowExposed(proprietaire.get()));
  }
  void cleanup() { proprietaire.reset(); }

  void controlsHaveTheirTextsAndTooltips_data() {
    // Each row gives the object name of a control, its expected caption and its expected tooltip;
    // an empty string means that the control has none.
    ColonnesControles();
    QTest::newRow("LabelExistefich") << "LabelExistefich"
                                     << "Le fichier à copier existe déjà sur le disque. Veuillez donner un autre nom "
                                        "au fichier pour le copier sans effacer le fichier existant."
                                     << "";
    QTest::newRow("LabelAncien") << "LabelAncien" << "Ancien nom de fichier" << "";
    // The contents of the two text fields are the names passed to Preparer in the test body, so
    // they have to change together.
    QTest::newRow("TextAncienNom") << "TextAncienNom" << "piste.mp3"
                                   << "Un fichier portant ce nom existe déjà à l'emplacement où la copie doit "
                                      "s'effectuer";
    QTest::newRow("LabelNouveauNom") << "LabelNouveauNom" << "Nouveau nom de fichier" << "";
    QTest::newRow("TextNouveauNom") << "TextNouveauNom" << "piste 2.mp3"
                                    << "Entrez ici le nouveau nom que doit avoir ce fichier";
    QTest::newRow("CommandOK") << "CommandOK" << "Copier en changeant le nom"
                               << "Continue la copie en changeant le nom du fichier";
    QTest::newRow("Command1") << "Command1"
                              << "Changer le nom automatiquement pour tous les fichiers existants déjà"
                              << "Ne plus afficher cette fenêtre, changer le nom automatiquement de tous les "
                                 "fichiers posant ce problème";
  }
  void controlsHaveTheirTextsAndTooltips() {
    FrmExisteFich fenetre(*proprietaire);
    fenetre.Preparer("piste.mp3", "piste 2.mp3");
    const auto [nom, controle, legende, bulle] = ControleDuCas(fenetre);
    QVERIFY(controle);
    QCOMPARE(Legende(controle), legende);
    QCOMPARE(controle->toolTip(), bulle);
  }

  void isAFixedModalWindowWithoutCloseBoxCentredOverItsOwner() {
    FrmExisteFich fenetre(*proprietaire);
    fenetre.Preparer("piste.mp3", "piste 2.mp3");
    QCOMPARE(fenetre.windowTitle(), QString("Impossible de copier / Fichier Existant"));
    QVERIFY(!(fenetre.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                                       Qt::WindowMaximizeButtonHint)));
    // Equal minimum and maximum sizes are what makes the window impossible to resize.
    QCOMPARE(fenetre.minimumSize(), fenetre.maximumSize());
    QVERIFY(!fenetre.TextAncienNom->isEnabled());
    QVERIFY(fenetre.CommandOK->isDefault());
    QVERIFY(!fenetre.Command1->isDefault());
    // A failed check inside the lambda returns from the lambda alone. The flag, set after the last
    // check, shows the test that all of them were reached and passed.
    bool vu = false;
    QuandOuverte(*proprietaire, [&](FrmExisteFich& ouverte) {
      QVERIFY(ouverte.isModal());
      const QRect autour = proprietaire->frameGeometry();
      const QRect place = ouverte.frameGeometry();
      // One pixel is allowed for the rounding of the two centres, plus whatever the frame adds to
      // the inner width. With a frame 2 pixels wider than its contents, centres up to 3 pixels
      // apart pass.
      QVERIFY(qAbs(place.center().x() - autour.center().x()) <= 1 + (place.width() - ouverte.width()));
      QVERIFY(qAbs(place.center().y() - autour.center().y()) <= 1 + (place.height() - ouverte.height()));
      for (QWidget* controle : ouverte.findChildren<QWidget*>())
        QVERIFY2(ouverte.rect().contains(controle->geometry()), qPrintable(controle->objectName()));
      vu = true;
      ouverte.CommandOK->click();
    });
    fenetre.Demander();
    QVERIFY(vu);
  }

  void buttonsAreEnabledOnlyForAPlainName_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("permis");
    // The name is judged after trimming: "  piste 3.mp3 " is accepted, while " . " comes down to a
    // single dot and is refused like "..".
    QTest::newRow("proposed") << "piste 2.mp3" << true;
    QTest::newRow("spaces around") << "  piste 3.mp3 " << true;
    QTest::newRow("no dot") << "piste" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank") << "    " << false;
    QTest::newRow("dot") << " . " << false;
    QTest::newRow("dot dot") << ".." << false;
  }
  void buttonsAreEnabledOnlyForAPlainName() {
    QFETCH(QString, texte);
    QFETCH(bool, permis);
    FrmExisteFich fenetre(*proprietaire);
    fenetre.Preparer("piste.mp3", "piste 2.mp3");
    fenetre.show();
    // Emptying the field first turns both buttons off, so a row that expects them on proves that
    // typing enabled them, not the name offered by Preparer.
    fenetre.TextNouveauNom->clear();
    QVERIFY(!fenetre.CommandOK->isEnabled());
    QVERIFY(!fenetre.Command1->isEnabled());
    QTest::keyClicks(fenetre.TextNouveauNom, texte);
    // Trimming affects the verdict and the answer only; the field keeps its spaces as typed.
    QCOMPARE(fenetre.TextNouveauNom->text(), texte);
    QCOMPARE(fenetre.CommandOK->isEnabled(), permis);
    QCOMPARE(fenetre.Command1->isEnabled(), permis);
  }

  void aNameOfferedWithRefusedCharactersLosesThem() {
    FrmExisteFich fenetre(*proprietaire);
    fenetre.Preparer("x.mp3", "a/b.mp3");
    QCOMPARE(fenetre.TextNouveauNom->text(), QString("ab.mp3"));
    // A second call on the same window has to judge the buttons again, as the previous name left a
    // usable text in the field.
    fenetre.Preparer("x.mp3", "..");
    QVERIFY(!fenetre.CommandOK->isEnabled());
    QVERIFY(!fenetre.Command1->isEnabled());
  }

  void refusedCharactersTypedOrPastedDoNothing_data() {
    QTest::addColumn<bool>("colle");
    QTest::newRow("typed") << false;
    QTest::newRow("pasted") << true;
  }
  void refusedCharactersTypedOrPastedDoNothing() {
    QFETCH(bool, colle);
    FrmExisteFich fenetre(*proprietaire);
    fenetre.Preparer("x.mp3", "");
    fenetre.show();
    // Ten refused characters, the last of them a tab, separate the eleven letters a to k, so
    // losing exactly those leaves "abcdefghijk.mp3".
    const QString saisie = "a\\b/c:d*e?f<g>h|i\"j\tk.mp3";
    // insert hands over the whole string at once, as a paste does, while keyClicks sends one key
    // at a time; the filter has to hold on both paths.
    if (colle) fenetre.TextNouveauNom->insert(saisie);
    else QTest::keyClicks(fenetre.TextNouveauNom, saisie);
    QCOMPARE(fenetre.TextNouveauNom->text(), QString("abcdefghijk.mp3"));
    // "..\x.mp3" pasted loses its backslash and stays in the folder.
    fenetre.TextNouveauNom->clear();
    fenetre.TextNouveauNom->insert("..\\x.mp3");
    QCOMPARE(fenetre.TextNouveauNom->text(), QString("..x.mp3"));
  }

  void eachButtonGivesItsAnswerWithTheTrimmedName_data() {
    QTest::addColumn<int>("maniere");
    QTest::addColumn<int>("choix");
    // The enum values travel as int, so the column needs no metatype of its own. The first column
    // picks the gesture: 0 clicks CommandOK, 1 presses Return in the field, 2 clicks Command1.
    QTest::newRow("CommandOK") << 0 << int(Utilisateur::ChoixNomExistant::Renommer);
    QTest::newRow("Return") << 1 << int(Utilisateur::ChoixNomExistant::Renommer);
    QTest::newRow("Command1") << 2 << int(Utilisateur::ChoixNomExistant::RenommerTous);
  }
  void eachButtonGivesItsAnswerWithTheTrimmedName() {
    QFETCH(int, maniere);
    QFETCH(int, choix);
    QuandOuverte(*proprietaire, [maniere](FrmExisteFich& fenetre) {
      QCOMPARE(fenetre.TextAncienNom->text(), QString("piste.mp3"));
      QCOMPARE(fenetre.TextNouveauNom->text(), QString("piste 2.mp3"));
      // With the whole text selected, the first key replaces the offered name instead of adding to
      // it.
      fenetre.TextNouveauNom->selectAll();
      QTest::keyClicks(fenetre.TextNouveauNom, "  autre nom.mp3 ");
      if (maniere == 0) QTest::mouseClick(fenetre.CommandOK, Qt::LeftButton);
      else if (maniere == 1) QTest::keyClick(fenetre.TextNouveauNom, Qt::Key_Return);
      else QTest::mouseClick(fenetre.Command1, Qt::LeftButton);
    });
    const Utilisateur::ReponseNomExistant reponse = DemanderNomExistant(*proprietaire, "piste.mp3", "piste 2.mp3");
    QCOMPARE(int(reponse.Choix), choix);
    QCOMPARE(reponse.Nom, QString("autre nom.mp3"));
    // The window must be gone when the call returns, or the next clash could find the old one
    // under the same owner.
    QVERIFY(!proprietaire->findChild<FrmExisteFich*>());
  }

  void returnOnABlankNameDoesNothing() {
    QuandOuverte(*proprietaire, [](FrmExisteFich& fenetre) {
      fenetre.TextNouveauNom->clear();
      QTest::keyClicks(fenetre.TextNouveauNom, "   ");
      QTest::keyClick(fenetre.TextNouveauNom, Qt::Key_Return);
      QVERIFY(fenetre.isVisible());
      // The answer stays empty until a button is accepted, so a blank name leaves nothing a caller
      // could take for a choice.
      QVERIFY(!fenetre.Reponse());
      // The three spaces are still in the field, which now holds "   b.mp3"; the answer is trimmed
      // to "b.mp3".
      QTest::keyClicks(fenetre.TextNouveauNom, "b.mp3");
      QTest::keyClick(fenetre.TextNouveauNom, Qt::Key_Return);
    });
    QCOMPARE(DemanderNomExistant(*proprietaire, "a.mp3", "a 2.mp3").Nom, QString("b.mp3"));
  }

  void escapeAndCloseRequestsAreIgnored() {
    QuandOuverte(*proprietaire, [](FrmExisteFich& fenetre) {
      QTest::keyClick(&fenetre, Qt::Key_Escape);
      QVERIFY(fenetre.isVisible());
      // close() returns false when the window ignores the close event, so both the return value
      // and the visibility are checked.
      QVERIFY(!fenetre.close());
      QVERIFY(fenetre.isVisible());
      QVERIFY(!fenetre.Reponse());
      // The field was not touched, so the answer has to carry the offered name "a 2.mp3"
      // unchanged.
      fenetre.Command1->click();
    });
    const Utilisateur::ReponseNomExistant reponse = DemanderNomExistant(*proprietaire, "a.mp3", "a 2.mp3");
    QCOMPARE(reponse.Choix, Utilisateur::ChoixNomExistant::RenommerTous);
    QCOMPARE(reponse.Nom, QString("a 2.mp3"));
  }

  void theWindowsUserAsksThroughTheWindowHandedIn() {
    UtilisateurFenetre utilisateur;
    // Without a window every clash is renamed as offered.
    Utilisateur::ReponseNomExistant reponse = utilisateur.NomExistant("a.mp3", "a 2.mp3");
    QCOMPARE(reponse.Choix, Utilisateur::ChoixNomExistant::RenommerTous);
    QCOMPARE(reponse.Nom, QString("a 2.mp3"));

    // The handler gets the existing name first and the proposed one second; the check on
    // TextAncienNom below would catch a swap.
    utilisateur.ChoisirFenetreNomExistant([this](const QString& ancien, const QString& propose) {
      return DemanderNomExistant(*proprietaire, ancien, propose);
    });
    QuandOuverte(*proprietaire, [](FrmExisteFich& fenetre) {
      QCOMPARE(fenetre.TextAncienNom->text(), QString("b.mp3"));
      fenetre.CommandOK->click();
    });
    reponse = utilisateur.NomExistant("b.mp3", "b 2.mp3");
    QCOMPARE(reponse.Choix, Utilisateur::ChoixNomExistant::Renommer);
    QCOMPARE(reponse.Nom, QString("b 2.mp3"));
  }
};

QTEST_MAIN(TestFrmExisteFich)
#include "test_frmexistefich.moc"
