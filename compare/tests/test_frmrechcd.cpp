/*
 * Checks the dialog that asks for the source drive before a search, and what it writes to the
 * shared state. Each test builds an FrmRechCD on the stack over a fresh Etat and a plain widget
 * standing as main window, acts on it, then reads the dialog result together with etat->LecteurCD
 * and etat->Abandon. Accepting must store the drive and clear Abandon; the ways of cancelling must
 * leave both alone.
 */
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "compare/frmrechcd.h"
#include "core/demarrage.h"
#include "scan/lecteurslist.h"
#include "testsupport/controles.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/etattest.h"
#include "testsupport/lignesliste.h"

// The dialogs hold references to etat and principale; being locals of the tests, they are gone
// before cleanup() frees those objects.
class TestFrmRechCD : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  std::unique_ptr<Etat> etat;
  std::unique_ptr<QWidget> principale;

 private slots:
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    // The drive list is written before the state is created on the same folder. One fixed drive
    // and two CD drives let the tests show that both kinds are offered.
    dossier->EcrireLecteurs({dossier->LecteurDansDossier('C', "fixe"), dossier->LecteurDansDossier('D', "cdrom"),
                             dossier->LecteurDansDossier('E', "cdrom")});
    etat = EtatDansDossier(dossier->Chemin());
    principale = std::make_unique<QWidget>();
    // A known place away from the screen corner, so that a dialog centred on this window can be
    // told from one left at the origin. It must be exposed before its frame geometry means
    // anything.
    principale->setGeometry(100, 80, 700, 500);
    principale->show();
    QVERIFY(QTest::qWaitForWindowExposed(principale.get()));
  }
  // Frees in the reverse order of init(): the folder goes last because the state was built on its
  // path.
  void cleanup() {
    principale.reset();
    etat.reset();
    dossier.reset();
  }

  void controlsHaveTheirCaptionsAndTooltips_data() {
    ColonnesControles();
    QTest::newRow("LabelRechtitre") << "LabelRechtitre"
                                    << "Tunevault Audio va scanner votre lecteur source et faire une liste de tous les "
                                       "fichiers musicaux se trouvant déjà mémorisés."
                                    << "";
    QTest::newRow("FrameRech") << "FrameRech" << "Source" << "";
    QTest::newRow("LabelRech") << "LabelRech"
                               << "Sélectionnez le lecteur de votre choix (et insérez-y un CD si le lecteur est de "
                                  "type CD ROM)"
                               << "";
    QTest::newRow("DriveRech") << "DriveRech" << "" << "Lecteur source contenant les fichiers à comparer";
    QTest::newRow("CommandOK") << "CommandOK" << "OK" << "Lance la recherche";
    QTest::newRow("CommandAnnul") << "CommandAnnul" << "Annuler" << "Revient à l'écran principal";
  }
  void controlsHaveTheirCaptionsAndTooltips() {
    FrmRechCD fenetre(*etat, *principale);
    const auto [nom, controle, legende, bulle] = ControleDuCas(fenetre);
    QVERIFY(controle);
    QCOMPARE(Legende(controle), legende);
    QCOMPARE(controle->toolTip(), bulle);
  }

  void opensAsAFixedDialogCentredOnTheMainWindow() {
    FrmRechCD fenetre(*etat, *principale);
    QCOMPARE(fenetre.objectName(), QString("FrmRechCD"));
    QCOMPARE(fenetre.windowTitle(), QString("Recherche sur CD titres déjà mémorisés"));
    QVERIFY(!(fenetre.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(fenetre.windowFlags() & Qt::WindowCloseButtonHint);
    // Equal minimum and maximum sizes are what make the dialog impossible to resize.
    QCOMPARE(fenetre.minimumSize(), fenetre.maximumSize());
    QVERIFY(fenetre.CommandOK->isDefault());
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    const QRect autour = principale->frameGeometry();
    const QRect place = fenetre.frameGeometry();
    // The slack is one pixel for rounding plus the thickness of the dialog's frame, so centring
    // either the inner or the outer rectangle passes. With no frame it is one pixel.
    QVERIFY(qAbs(place.center().x() - autour.center().x()) <= 1 + (place.width() - fenetre.width()));
    QVERIFY(qAbs(place.center().y() - autour.center().y()) <= 1 + (place.height() - fenetre.height()));
    // Every control lies inside the window, the texts whole.
    for (QWidget* controle : std::initializer_list<QWidget*>{fenetre.LabelRechtitre, fenetre.FrameRech,
                                                            fenetre.CommandOK, fenetre.CommandAnnul})
      QVERIFY2(fenetre.rect().contains(controle->geometry()), qPrintable(controle->objectName()));
    const QLabel* titre = fenetre.LabelRechtitre;
    // The text wraps, so the height it needs depends on the width; a lower label would cut its
    // last line.
    QVERIFY(titre->height() >= titre->heightForWidth(titre->width()));
    QVERIFY(!fenetre.FrameRech->geometry().intersects(fenetre.LabelRechtitre->geometry()));
    QVERIFY(fenetre.FrameRech->geometry().bottom() < fenetre.CommandOK->y());
  }

  void listsEveryDriveAsItsLetterAndColon() {
    FrmRechCD fenetre(*etat, *principale);
    // The list shows lower-case letters while LecteurCD is expected as "E:" after OK, hence the
    // upper-casing tested next.
    QCOMPARE(Lignes(fenetre.DriveRech), QStringList({"c:", "d:", "e:"}));
  }

  void okSetsTheChosenDriveUpperCasedAndClearsAbandon() {
    // Abandon, the old drive and the chosen drive all start different from the expected outcome,
    // so the checks pass only if OK really wrote them.
    etat->Abandon = 1;
    etat->LecteurCD = "D:";
    FrmRechCD fenetre(*etat, *principale);
    fenetre.DriveRech->ChoisirLecteur("E:");
    fenetre.show();
    QTest::mouseClick(fenetre.CommandOK, Qt::LeftButton);
    QCOMPARE(etat->LecteurCD, QString("E:"));
    QCOMPARE(etat->Abandon.load(), 0);
    QVERIFY(!fenetre.isVisible());
    QCOMPARE(fenetre.result(), int(QDialog::Accepted));
  }

  void enterPressesOk() {
    // Abandon starts at 1 so that its return to 0 proves that Return reached the OK button.
    etat->Abandon = 1;
    FrmRechCD fenetre(*etat, *principale);
    fenetre.DriveRech->ChoisirLecteur("C:");
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowActive(&fenetre));
    QTest::keyClick(&fenetre, Qt::Key_Return);
    QCOMPARE(etat->LecteurCD, QString("C:"));
    QCOMPARE(etat->Abandon.load(), 0);
  }

  void cancelEscapeAndCloseBoxChooseNothing_data() {
    // 0 clicks the button, 1 presses Escape and 2 closes the window.
    QTest::addColumn<int>("maniere");
    QTest::newRow("Annuler") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("close box") << 2;
  }
  void cancelEscapeAndCloseBoxChooseNothing() {
    QFETCH(int, maniere);
    // Abandon is 1 and the list is moved to E: while the state holds D:, so a cancel that cleared
    // the flag or stored the selection would be seen.
    etat->Abandon = 1;
    etat->LecteurCD = "D:";
    FrmRechCD fenetre(*etat, *principale);
    fenetre.DriveRech->ChoisirLecteur("E:");
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowActive(&fenetre));
    if (maniere == 0) QTest::mouseClick(fenetre.CommandAnnul, Qt::LeftButton);
    else if (maniere == 1) QTest::keyClick(&fenetre, Qt::Key_Escape);
    else fenetre.close();
    QVERIFY(!fenetre.isVisible());
    // Closing the window must count as a refusal as well, so a caller can rely on the result
    // alone.
    QCOMPARE(fenetre.result(), int(QDialog::Rejected));
    QCOMPARE(etat->LecteurCD, QString("D:"));
    QCOMPARE(etat->Abandon.load(), 1);
  }
};

QTEST_MAIN(TestFrmRechCD)
#include "test_frmrechcd.moc"
