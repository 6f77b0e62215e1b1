/*
 * Opens each kind of message box over a shown owner window, notes what the box looks like while it
 * is open, and answers it by pressing a button. The calls that open a box return only once it is
 * answered, so Regarder arranges the look and the click first, then opens the box. The checks
 * afterwards work on the copy it took: title, text, window flags and width, together with the
 * answer the caller got back.
 */
#include <QApplication>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/formes/formes.h"
#include "platform/formes/utilisateurfenetre.h"
#include "testsupport/quandmodale.h"

namespace {

// A copy of what the open box showed, so that nothing is read from the box after it has closed.
struct Vue {
  QString titre, texte;
  Qt::WindowFlags drapeaux;
  int largeur = 0;
};

// Opens a box through `ouvrir`, notes what it shows once it is open, then presses its button.
Vue Regarder(const std::function<void()>& ouvrir, QMessageBox::StandardButton bouton) {
  Vue vue;
  // Set up before `ouvrir` runs, as that call does not come back until a button is pressed.
  QuandModale<QMessageBox>([&](QMessageBox* boite) {
    // Read before the click, which ends the box.
    vue = {boite->windowTitle(), boite->text(), boite->windowFlags(), boite->width()};
    boite->button(bouton)->click();
  });
  ouvrir();
  return vue;
}

}  // namespace

class TestUtilisateurFenetre : public QObject {
  Q_OBJECT
 private slots:
  // Every box is a fixed dialog whose title bar shows its whole title: the window manager
  // writes it in its own, larger, font beside the close box.
  void boxesAreFixedAndShowTheirTitle_data() {
    QTest::addColumn<int>("sorte");
    QTest::addColumn<QString>("titre");
    QTest::addColumn<QString>("texte");
    // `sorte` picks the call made below: 0 and 1 ask a question, 2 offers a retry, 3 shows an
    // error.
    QTest::newRow("re-scan question") << 0 << "Mise à jour des données" << "Re-scanner ce CD ?";
    QTest::newRow("warning") << 1 << "Tunevault Audio" << "Ce nom de CD existe déjà.";
    QTest::newRow("retry") << 2 << "Erreur d'écriture dans le catalogue" << "Disque plein";
    QTest::newRow("error") << 3 << "Erreur !" << "Le fichier est introuvable.";
  }
  void boxesAreFixedAndShowTheirTitle() {
    QFETCH(int, sorte);
    QFETCH(QString, titre);
    QFETCH(QString, texte);
    QWidget proprietaire;
    proprietaire.setFont(QFont("MS Sans Serif", 8));
    proprietaire.show();
    UtilisateurFenetre utilisateur;
    utilisateur.ChoisirProprietaire(&proprietaire);
    bool reponse = false;
    // The button pressed must be one the box has, since button() gives null for any other: Yes for
    // 0 and 1, Retry for 2, Ok for 3.
    const Vue vue = Regarder(
        [&] {
          if (sorte == 0) reponse = utilisateur.Question(texte, titre, Utilisateur::SorteQuestion::Confirmation);
          else if (sorte == 1) reponse = utilisateur.Question(texte, titre, Utilisateur::SorteQuestion::Avertissement);
          else if (sorte == 2) reponse = utilisateur.ErreurReessayer(texte, titre);
          else MontrerErreur(&proprietaire, texte);
        },
        sorte == 2 ? QMessageBox::Retry : sorte == 3 ? QMessageBox::Ok : QMessageBox::Yes);
    QCOMPARE(vue.titre, titre);
    QCOMPARE(vue.texte, texte);
    // Yes and Retry both come back as true; the error box gives no answer, so `reponse` keeps its
    // initial false for 3.
    QCOMPARE(reponse, sorte != 3);
    QVERIFY(!(vue.drapeaux & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(vue.drapeaux & Qt::WindowCloseButtonHint);
    QFont police = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    police.setBold(true);
    // The width asked for is the title's own in the bold title font plus 48 pixels: a title 200
    // pixels wide needs a box of at least 248. The width found is printed on failure.
    QVERIFY2(vue.largeur >= QFontMetrics(police).horizontalAdvance(titre) + 48, qPrintable(QString::number(vue.largeur)));
  }
};

QTEST_MAIN(TestUtilisateurFenetre)
#include "test_utilisateurfenetre.moc"
