/*
 * Checks what the main window tells the user around cataloguing a CD: file names it cannot read, a
 * catalogue locked by another connection, and one opened read-only. Where cataloguing is to run, a
 * folder stands for drive D: and the test clicks ComNouveau. That click does not return until the
 * new-CD window is done, so a zero timer armed beforehand fills the window in, and BoitesVues
 * answers the message boxes meanwhile. The closing checks compare the messages seen and the rows
 * then in the catalogue.
 */
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fcntl.h>
#include <unistd.h>

#include "core/demarrage.h"
#include "mainwindow/frmmp3.h"
#include "mainwindow/lancement.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/erreursqlite.h"
#include "scan/frmnouveaucd.h"
#include "scan/lecteurslist.h"
#include "testsupport/cataloguetest.h"
#include "testsupport/dossierprogramme.h"

namespace {

// 64 filler bytes, then the 128-byte ID3v1 tag that ends a file: 3 for TAG, 30 each for title,
// artist and album, 4 for the year, 30 for the comment and 1 for the genre. Text fields are padded
// with zeros and cut at 30, so a long title cannot shift the rest.
QByteArray Mp3(const QByteArray& titre) {
  auto champ = [](const QByteArray& texte) { return texte.leftJustified(30, '\0', true); };
  return QByteArray(64, '\0') + "TAG" + champ(titre) + champ("Artiste") + champ({}) + "2024" + champ({}) + '\xff';
}

FrmNouveauCD* FenetreNouveauCD() {
  for (QWidget* fenetre : QApplication::topLevelWidgets())
    if (fenetre->objectName() == "FrmNouveauCD" && fenetre->isVisible()) return static_cast<FrmNouveauCD*>(fenetre);
  return nullptr;
}

// Every message box that opens meanwhile, as "title | text", answered with OK or Cancel.
struct BoitesVues {
  QStringList Textes;
  QTimer veille;
  BoitesVues() {
    QObject::connect(&veille, &QTimer::timeout, [this] {
      // The cast gives null for a modal window that is not a message box, so such a window is left
      // alone.
      auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!boite) return;
      Textes << boite->windowTitle() + " | " + boite->text();
      (boite->button(QMessageBox::Ok) ? boite->button(QMessageBox::Ok) : boite->button(QMessageBox::Cancel))->click();
    });
    veille.start(10);
  }
};

}  // namespace

// The main window's cataloguing: what it tells the user beside the cataloguing itself.
class TestFrmMP3Catalogue : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  std::unique_ptr<Etat> etat;
  std::unique_ptr<FrmMP3> fenetre;
  QString dossierInitial = QDir::currentPath();

  FrmMP3& Demarrer() {
    etat = std::make_unique<Etat>();
    fenetre = std::make_unique<FrmMP3>(*etat);
    if (!OuvrirFenetrePrincipale(*etat, *fenetre)) qFatal("start failed");
    if (!QTest::qWaitForWindowExposed(fenetre.get())) qFatal("window not shown");
    return *fenetre;
  }

 private slots:
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    QDir::setCurrent(dossier->Chemin());
    RemplirCatalogue(dossier->Fichier("Tunevault.mdb"), Morceaux({{"Ancien - Un", "[CD]\\un.mp3", 100, "ANCIEN", "MP3"}}));
  }
  void cleanup() {
    if (fenetre) fenetre->close();
    fenetre.reset();
    etat.reset();
    QDir::setCurrent(dossierInitial);
  }

  void unreadableNamesAreToldAfterTheCataloguing() {
    const QString cd = dossier->CreerDossier("cd");
    dossier->CreerFichier("cd/bon.mp3", Mp3("Bon"));
    const QByteArray racine = QFile::encodeName(cd);
    // The byte e9 followed by a full stop is not valid UTF-8. A QString path would be encoded
    // again, so the files are made from raw bytes; a failed open gives -1, on which close fails
    // too.
    for (const char* nom : {"/caf\xe9.mp3", "/ann\xe9.ogg"})
      QVERIFY(::close(::open(racine + nom, O_CREAT | O_WRONLY, 0644)) == 0);
    dossier->EcrireLecteurs({"D: cdrom " + cd});
    FrmMP3& f = Demarrer();
    BoitesVues boites;
    QTimer::singleShot(0, [&] {
      FrmNouveauCD* nouveau = FenetreNouveauCD();
      if (!nouveau) qFatal("new-CD window not shown");
      nouveau->DriveNouveau->ChoisirLecteur("D:");
      QTest::keyClicks(nouveau->TextNouveau, "Latin");
      QTest::mouseClick(nouveau->CommandNouveauOK, Qt::LeftButton);
    });
    QTest::mouseClick(f.ComNouveau, Qt::LeftButton);
    // Done before the checks, since a failing QCOMPARE leaves the function at once.
    for (const char* nom : {"/caf\xe9.mp3", "/ann\xe9.ogg"}) ::unlink(racine + nom);
    QCOMPARE(boites.Textes, QStringList{"Tunevault Audio | 2 fichier(s) au nom illisible (codage autre que UTF-8) "
                                        "n'ont pas été catalogués."});
    QCOMPARE(LignesCatalogue(*etat->BaseCatalogue, "Latin").size(), 1);
  }

  // Another program holds the catalogue when the rows would replace the CD: the new-CD window
  // says so and shows its cancel button, which gives the wait up; Cancel then leaves the
  // catalogue as it was.
  void waitForAnotherProgramCanBeGivenUp() {
    dossier->EcrireLecteurs({"D: cdrom " + dossier->CreerDossier("cd")});
    dossier->CreerFichier("cd/a.mp3", Mp3("A"));
    FrmMP3& f = Demarrer();
    BaseSqlite autre(dossier->Fichier("Tunevault.mdb"));
    // BEGIN IMMEDIATE takes SQLite's write lock at once while others can still read. It is held
    // until the click below has returned, so the wait cannot end by the lock being freed.
    autre.Executer("BEGIN IMMEDIATE");
    QString pendant;
    QTimer veilleAttente;
    QTimer::singleShot(0, [&] {
      FrmNouveauCD* nouveau = FenetreNouveauCD();
      if (!nouveau) qFatal("new-CD window not shown");
      connect(&veilleAttente, &QTimer::timeout, [&, nouveau] {
        // pendant is tested first: once it is filled the window may be gone, and nouveau must not
        // be touched. Before that, a hidden cancel button means the wait has not begun.
        if (!pendant.isEmpty() || nouveau->CommandNouveauAnnuler->isHidden()) return;
        pendant = nouveau->LabelPatientez->text() + QString(" %1").arg(nouveau->CommandNouveauOK->isVisible());
        QTest::mouseClick(nouveau->CommandNouveauAnnuler, Qt::LeftButton);
      });
      veilleAttente.start(20);
      nouveau->DriveNouveau->ChoisirLecteur("D:");
      QTest::keyClicks(nouveau->TextNouveau, "Attendu");
      QTest::mouseClick(nouveau->CommandNouveauOK, Qt::LeftButton);
    });
    BoitesVues boites;
    QTest::mouseClick(f.ComNouveau, Qt::LeftButton);
    autre.Executer("ROLLBACK");
    // The final 0 is isVisible() of the OK button, which has to be hidden while the cancel button
    // shows.
    QCOMPARE(pendant, "Catalogue occupé par un autre programme, attente... 0");
    QCOMPARE(boites.Textes, QStringList{"Erreur ! | " + TexteCatalogueOccupe});
    QVERIFY(!FenetreNouveauCD());
    QCOMPARE(LignesCatalogue(*etat->BaseCatalogue, "Attendu").size(), 0);
    QCOMPARE(LignesCatalogue(*etat->BaseCatalogue).size(), 1);
  }

  void readOnlyCatalogueRefusesEveryChange() {
    dossier->EcrireLecteurs({"D: cdrom " + dossier->CreerDossier("cd")});
    FrmMP3& f = Demarrer();
    // Put in place once the program has started, so that the start itself still has a writable
    // catalogue.
    etat->BaseCatalogue =
        std::make_unique<BaseSqlite>(dossier->Fichier("Tunevault.mdb"), BaseSqlite::Ouverture::LectureSeule);
    f.List1->setCurrentRow(1);
    BoitesVues boites;
    QTest::mouseClick(f.ComNouveau, Qt::LeftButton);
    f.menuscan->trigger();
    QTRY_COMPARE(boites.Textes.size(), 2);
    QCOMPARE(boites.Textes, QStringList(2, "Erreur ! | " + TexteLectureSeule));
    QVERIFY(!FenetreNouveauCD());
    QVERIFY(f.isEnabled());
    QCOMPARE(LignesCatalogue(*etat->BaseCatalogue).size(), 1);
  }
};

QTEST_MAIN(TestFrmMP3Catalogue)
#include "test_frmmp3catalogue.moc"
