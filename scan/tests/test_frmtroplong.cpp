/*
 * Checks the window that asks what to do with a file whose path is too long to be indexed.
 * Preparer() fills it with the path, the drive prefix and a proposed name, and sets how much the
 * name field can hold. A button, Enter or Escape then records an answer, which Attendre() waits
 * for and Reponse() exposes, while the window itself stays open. The last tests go through
 * UtilisateurFenetre, which reaches the window by way of a callback and falls back on ignoring the
 * file when none was given.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/formes/utilisateurfenetre.h"
#include "scan/frmtroplong.h"

namespace {

using Choix = Utilisateur::ChoixNomLong;

// A CD path of 300 characters and what the cataloguing offers for it.
const QString CheminCD = "[CD]\\" + QString(280, 'a') + "\\fin.mp3" + QString(7, 'z');
// Three dots and the last 247 characters make 250, so the end of the path, with the file name,
// survives. It must stay below CheminCD, since globals of one file are initialised in order.
const QString ProposeCD = "..." + CheminCD.right(247);

// Finds the window by object name among the visible top-level widgets, for tests that do not
// create it themselves. The cast relies on that name being used by FrmTropLong alone. Gives null
// when no such window is showing.
FrmTropLong* FenetreOuverte() {
  for (QWidget* fenetre : QApplication::topLevelWidgets())
    if (fenetre->objectName() == "FrmTropLong" && fenetre->isVisible()) return static_cast<FrmTropLong*>(fenetre);
  return nullptr;
}

}  // namespace

// Lets QTest columns and QFETCH carry the enum through QVariant. The macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Utilisateur::ChoixNomLong)

class TestFrmTropLong : public QObject {
  Q_OBJECT

  std::unique_ptr<QWidget> centre;

 private slots:
  void init() {
    centre = std::make_unique<QWidget>();
    centre->setGeometry(200, 150, 420, 300);
    centre->show();
  }
  // Windows built by the tests are local variables, so they are gone before their owner is deleted
  // here.
  void cleanup() { centre.reset(); }

  void controlsHaveTheirCaptionsAndTooltips_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("legende");
    QTest::addColumn<QString>("bulle");
    QTest::newRow("LabeltropLong")
        << "LabeltropLong"
        << "Le nom de fichier suivant est trop long pour pouvoir être indexé. Le nom du fichier doit comprendre 255 "
           "caractères maximum. Si vous voulez résoudre ce problème, vous devez renommer votre fichier ou l'un des "
           "répertoires dans lesquels il se trouve, en diminuant le nombre de caractères (puis rescanner ce "
           "CD/Disque dur). Sinon vous pouvez changer le nom mémorisé dans Tunevault Audio (donc sans toucher au nom original "
           "du CD/Disque dur) mais dans ce cas le fichier ne pourra pas être lu par vos lecteurs audio associés à "
           "Tunevault Audio. Vous pouvez également ignorer la mémorisation de ce fichier."
        << "";
    QTest::newRow("LabelNouveauNom") << "LabelNouveauNom" << "Mémoriser le fichier sous le nom suivant" << "";
    QTest::newRow("TextNouveauNom") << "TextNouveauNom" << "" << "Nom que doit mémoriser Tunevault Audio";
    QTest::newRow("Command1") << "Command1" << "Mémoriser le nom modifié" << "Mémorise le fichier avec le nom ci-dessus";
    QTest::newRow("Command2") << "Command2" << "Modifier automatiquement le nom de tous les fichiers ayant ce problème"
                              << "Mémorise tous les fichiers trop longs en changeant automatiquement le nom";
    QTest::newRow("CommandIgnorer") << "CommandIgnorer" << "Ignorer ce fichier" << "Ne pas mémoriser ce fichier";
    QTest::newRow("CommandIgnorerTous") << "CommandIgnorerTous" << "Ignorer tous les fichiers ayant ce problème"
                                        << "Ne jamais mémoriser les fichiers trop longs";
  }
  void controlsHaveTheirCaptionsAndTooltips() {
    QFETCH(QString, nom);
    QFETCH(QString, legende);
    QFETCH(QString, bulle);
    FrmTropLong f(*centre);
    auto* controle = f.findChild<QWidget*>(nom);
    QVERIFY2(controle, qPrintable(nom));
    // Stays empty if the control is none of the three classes below.
    QString texte;
    if (auto* label = qobject_cast<QLabel*>(controle)) texte = label->text();
    else if (auto* bouton = qobject_cast<QPushButton*>(controle)) texte = bouton->text();
    else if (auto* boite = qobject_cast<QLineEdit*>(controle)) texte = boite->text();
    QCOMPARE(texte, legende);
    QCOMPARE(controle->toolTip(), bulle);
  }

  void fixedWindowWithoutCloseBoxCentredOnItsOwner() {
    FrmTropLong f(*centre);
    QCOMPARE(f.windowTitle(), QString("Impossible d'indexer / Fichier trop long"));
    // There is no close box either, so the user has to leave through one of the answers.
    QVERIFY(!(f.windowFlags() &
              (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(f.minimumSize(), f.maximumSize());
    QVERIFY(f.Command1->isDefault());
    const QRect autour = centre->frameGeometry();
    // The sum also holds for a window wider than its owner: at 600 pixels over 420, the left edge
    // would be 200 + (420 - 600) / 2 = 110.
    QCOMPARE(f.frameGeometry().topLeft(), QPoint(autour.left() + (autour.width() - f.frameGeometry().width()) / 2,
                                                 autour.top() + (autour.height() - f.frameGeometry().height()) / 2));
  }

  void preparedForTheDriveKind_data() {
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<QString>("prefixe");
    QTest::addColumn<QString>("propose");
    QTest::addColumn<int>("longueurMax");
    // 3 + 270 + 4 = 277 characters, well over the limit.
    const QString cheminC = "C:\\" + QString(270, 'b') + ".mp3";
    // The limit is 255 less the prefix: 255 - 5 = 250 for "[CD]\", and 255 - 3 = 252 for "C:\" in
    // the next row, where three dots and 249 characters fill it.
    QTest::newRow("CD") << CheminCD << "[CD]\\" << ProposeCD << 250;
    QTest::newRow("hard disk") << cheminC << "C:\\" << "..." + cheminC.right(249) << 252;
  }
  void preparedForTheDriveKind() {
    QFETCH(QString, chemin);
    QFETCH(QString, prefixe);
    QFETCH(QString, propose);
    QFETCH(int, longueurMax);
    FrmTropLong f(*centre);
    f.Preparer(chemin, prefixe, propose);
    QCOMPARE(f.LabelLongNom->text(), chemin);
    QCOMPARE(f.LabelPath->text(), prefixe);
    QCOMPARE(f.TextNouveauNom->text(), propose);
    // The proposal fills the field exactly, which the next steps depend on.
    QCOMPARE(f.TextNouveauNom->text().size(), longueurMax);
    // Full: a typed or pasted character does not enter.
    f.TextNouveauNom->end(false);
    QTest::keyClicks(f.TextNouveauNom, "xy");
    f.TextNouveauNom->insert("zz");
    QCOMPARE(f.TextNouveauNom->text(), propose);
    f.TextNouveauNom->clear();
    f.TextNouveauNom->insert(QString(300, 'c'));
    // The limit belongs to the field and not to the proposal: after clearing, 300 characters are
    // still cut to 250 or 252.
    QCOMPARE(f.TextNouveauNom->text(), QString(longueurMax, 'c'));
  }

  void keyFilterKeepsTheBackslash_data() {
    QTest::addColumn<bool>("colle");
    QTest::newRow("typed") << false;
    QTest::newRow("pasted") << true;
  }
  void keyFilterKeepsTheBackslash() {
    QFETCH(bool, colle);
    FrmTropLong f(*centre);
    // The empty proposal leaves the field blank, so the result holds only what the test enters.
    f.Preparer(CheminCD, "[CD]\\", "");
    const QString entree = "a/b:c*d?e<f>g|h\"i\\j.mp3";
    // The pasted text also ends in a line break, which must disappear. The backslash stays,
    // because here the name may contain folders.
    if (colle) f.TextNouveauNom->insert(entree + "\r\n");
    else QTest::keyClicks(f.TextNouveauNom, entree);
    QCOMPARE(f.TextNouveauNom->text(), QString("abcdefghi\\j.mp3"));
  }

  void eachButtonGivesItsAnswer_data() {
    QTest::addColumn<QString>("bouton");
    QTest::addColumn<Choix>("choix");
    QTest::newRow("Command1") << "Command1" << Choix::Memoriser;
    QTest::newRow("Command2") << "Command2" << Choix::ModifierTous;
    QTest::newRow("CommandIgnorer") << "CommandIgnorer" << Choix::Ignorer;
    QTest::newRow("CommandIgnorerTous") << "CommandIgnorerTous" << Choix::IgnorerTous;
  }
  void eachButtonGivesItsAnswer() {
    QFETCH(QString, bouton);
    QFETCH(Choix, choix);
    FrmTropLong f(*centre);
    f.Preparer(CheminCD, "[CD]\\", ProposeCD);
    // Queued first, because Attendre() blocks until a button is pressed. The name is changed just
    // before the click, so the reply must be read from the field and not from the proposal.
    QTimer::singleShot(0, [&] {
      f.TextNouveauNom->setText("Musique\\court.mp3");
      QTest::mouseClick(f.findChild<QPushButton*>(bouton), Qt::LeftButton);
    });
    const Utilisateur::ReponseNomLong reponse = f.Attendre();
    QCOMPARE(reponse.Choix, choix);
    // The edited name comes back with all four answers, even the two that ignore files.
    QCOMPARE(reponse.Nom, QString("Musique\\court.mp3"));
    // The buttons neither hide nor unload the window.
    QVERIFY(f.isVisible());
  }

  void closeRequestsAreIgnoredAndEscapeIgnoresTheFile() {
    FrmTropLong f(*centre);
    f.Preparer(CheminCD, "[CD]\\", ProposeCD);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QVERIFY(!f.close());
    QVERIFY(f.isVisible());
    // A refused close must not count as an answer; only the Escape below records one, and it
    // leaves the window open as the buttons do.
    QVERIFY(!f.Reponse());
    QTest::keyClick(f.TextNouveauNom, Qt::Key_Escape);
    QVERIFY(f.isVisible());
    QVERIFY(f.Reponse());
    QCOMPARE(f.Reponse()->Choix, Choix::Ignorer);
  }

  void enterStoresTheEditedName() {
    FrmTropLong f(*centre);
    f.Preparer(CheminCD, "[CD]\\", ProposeCD);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // Return in the field presses the default button, Command1. The field was not touched, so the
    // stored name is the proposal itself.
    QTest::keyClick(f.TextNouveauNom, Qt::Key_Return);
    QVERIFY(f.Reponse());
    QCOMPARE(f.Reponse()->Choix, Choix::Memoriser);
    QCOMPARE(f.Reponse()->Nom, ProposeCD);
  }

  // The window's user asks through the window and gets its answer; the window is gone after.
  void windowUserAsksThroughTheWindow() {
    UtilisateurFenetre utilisateur;
    // Only stores the callback; the window is created later, when ChoisirNomLong() calls it.
    utilisateur.ChoisirFenetreNomLong([&](const QString& chemin, const QString& prefixe, const QString& propose) {
      return DemanderNomLong(*centre, chemin, prefixe, propose);
    });
    QString vu;
    QTimer::singleShot(0, [&] {
      FrmTropLong* f = FenetreOuverte();
      // Stops the run here, as the call waiting for an answer would otherwise never return.
      if (!f) qFatal("long-name window not shown");
      // Copied while the window exists, since it can no longer be asked once the answer is in.
      vu = f->LabelLongNom->text();
      f->TextNouveauNom->setText("...fin.mp3");
      f->Command1->click();
    });
    const Utilisateur::ReponseNomLong reponse = utilisateur.ChoisirNomLong(CheminCD, "[CD]\\", ProposeCD);
    QCOMPARE(vu, CheminCD);
    QCOMPARE(reponse.Choix, Choix::Memoriser);
    QCOMPARE(reponse.Nom, QString("...fin.mp3"));
    QVERIFY(!FenetreOuverte());
  }

  void withoutAWindowTheFileIsLeftOut() {
    UtilisateurFenetre utilisateur;
    // No callback was given, so the call must answer Ignorer at once without waiting for anyone.
    QCOMPARE(utilisateur.ChoisirNomLong(CheminCD, "[CD]\\", ProposeCD).Choix, Choix::Ignorer);
  }
};

QTEST_MAIN(TestFrmTropLong)
#include "test_frmtroplong.moc"
