#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "platform/formes/boite.h"
#include "platform/formes/formes.h"
#include "testsupport/pose.h"
#include "testsupport/quandfenetre.h"

// Run by a window manager: the frames, and where it places the windows, are its own.
class TestFenetresEncadrees : public QObject {
  Q_OBJECT

  // A window that keeps its outer size, as the main window does, placed by the window
  // manager or by the program.
  static void Preparer(QWidget& fenetre, bool placeeParLeProgramme) {
    fenetre.setWindowTitle(QStringLiteral("Tunevault Audio v1.2d"));
    DonnerTailleExterieure(fenetre, 650 * 15, 492 * 15);
    if (placeeParLeProgramme) fenetre.move(200, 150);
  }

 private slots:
  void cases_data() {
    QTest::addColumn<bool>("placeeParLeProgramme");
    QTest::newRow("placed by the window manager") << false;
    QTest::newRow("placed by the program") << true;
  }

  // Hidden while another window stands in for it (renaming a CD, a search), shown again: the
  // same place and size, every time.
  void aWindowHiddenAndShownAgainStandsWhereItStood_data() { cases_data(); }
  void aWindowHiddenAndShownAgainStandsWhereItStood() {
    QFETCH(bool, placeeParLeProgramme);
    // Shown first, so that the window manager places the other one elsewhere.
    QWidget autre;
    autre.resize(300, 120);
    autre.show();
    QVERIFY(AttendrePose(autre));
    QWidget fenetre;
    Preparer(fenetre, placeeParLeProgramme);
    fenetre.show();
    QVERIFY(AttendrePose(fenetre));
    autre.hide();
    const QRect avant = Exterieur(fenetre);
    QCOMPARE(avant.size(), QSize(650, 492));
    for (int fois = 1; fois <= 3; ++fois) {
      fenetre.hide();
      autre.show();
      QVERIFY(AttendrePose(autre));
      autre.hide();
      fenetre.show();
      QVERIFY(AttendrePose(fenetre));
      QCOMPARE(Exterieur(fenetre), avant);
    }
  }

  // The walk of a drive without a disc fails as soon as its window is shown, before the window
  // manager has placed it: the box is centred over it all the same.
  void aBoxOpenedAsItsOwnerIsShownIsCentredOverIt_data() { cases_data(); }
  void aBoxOpenedAsItsOwnerIsShownIsCentredOverIt() {
    QFETCH(bool, placeeParLeProgramme);
    QWidget proprietaire;
    Preparer(proprietaire, placeeParLeProgramme);
    QRect autour, boite;
    Quand<QMessageBox>(Toujours, [&](QMessageBox* ouverte) {
      if (AttendrePose(*ouverte) && AttendrePose(proprietaire)) {
        autour = Exterieur(proprietaire);
        boite = Exterieur(*ouverte);
      }
      ouverte->button(QMessageBox::Cancel)->click();
    });
    proprietaire.show();
    const int reponse = MontrerBoite(&proprietaire, QMessageBox::Warning, QStringLiteral("Erreur !"),
                                     QStringLiteral("Disque non prêt"), QMessageBox::Retry | QMessageBox::Cancel,
                                     QMessageBox::Retry);
    QCOMPARE(reponse, int(QMessageBox::Cancel));
    QVERIFY(boite.isValid());
    QVERIFY2(Centre(boite, autour), qPrintable(QStringLiteral("box %1,%2 %3x%4 over %5,%6 %7x%8")
                                                   .arg(boite.x()).arg(boite.y()).arg(boite.width()).arg(boite.height())
                                                   .arg(autour.x()).arg(autour.y()).arg(autour.width())
                                                   .arg(autour.height())));
  }
};

QTEST_MAIN(TestFenetresEncadrees)
#include "test_fenetresencadrees.moc"
