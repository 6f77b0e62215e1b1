#include <QDir>
#include <QFile>
#include <QTest>

#include "core/demarrage.h"
#include "platform/lecteurs/erreures.h"
#include "scan/listerfichiers.h"
#include "scan/parcoursenfond.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/lignesfichier.h"
#include "testsupport/utilisateurscripte.h"

// The walk on a thread of its own gives what the plain walk writes, in its order, and stops
// when it is no longer wanted, wherever it is.
class TestParcoursEnFond : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  std::unique_ptr<Etat> etat;
  QString lecteurC;

  // `fichiers` audio files (and as many others, left out) in folders of `parDossier`.
  void Arbre(int fichiers, int parDossier) {
    for (int i = 0; i < fichiers; ++i) {
      const QString nom = QString("%1/%2/%3").arg(lecteurC).arg(i / parDossier).arg(i);
      QDir().mkpath(QFileInfo(nom).absolutePath());
      QFile(nom + ".mp3").open(QIODevice::WriteOnly);
      QFile(nom + ".txt").open(QIODevice::WriteOnly);
    }
  }

  // Every path of the walk, taken as the cataloguing takes them.
  QStringList Tous(ParcoursEnFond& parcours, UtilisateurScripte& utilisateur) {
    QStringList chemins;
    for (QString chemin;;) {
      const ParcoursEnFond::Etape etape = parcours.Suivant(chemin, utilisateur, 50);
      if (etape == ParcoursEnFond::Etape::Fin) return chemins;
      if (etape == ParcoursEnFond::Etape::Chemin) chemins << chemin;
    }
  }

 private slots:
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    lecteurC = dossier->CreerDossier("disque");
    dossier->EcrireLecteurs({"C: fixe " + lecteurC});
    etat = std::make_unique<Etat>();
    etat->CheminAppli = dossier->Chemin();
    etat->Fso = std::make_unique<ServiceLecteurs>(etat->CheminAppli);
    FormatsParDefaut(etat->Formats);
  }
  void cleanup() {
    etat.reset();
    dossier.reset();
  }

  void givesThePlainWalksPathsInItsOrder_data() {
    QTest::addColumn<int>("fichiers");
    QTest::addColumn<int>("parDossier");
    QTest::newRow("an empty drive") << 0 << 1;
    QTest::newRow("a few files in folders of three") << 10 << 3;
    // More than the walk may keep ahead of its taker: it waits for room, then goes on.
    QTest::newRow("more than the walk keeps ahead, in one folder") << 9000 << 9000;
  }
  void givesThePlainWalksPathsInItsOrder() {
    QFETCH(int, fichiers);
    QFETCH(int, parDossier);
    Arbre(fichiers, parDossier);
    UtilisateurScripte utilisateur;
    ListerFichiers(*etat, utilisateur, dossier->Fichier("seul.tmp"), "C:\\");
    const QStringList attendus = LignesFichier(dossier->Fichier("seul.tmp"));
    QCOMPARE(attendus.size(), fichiers);
    etat->NbFichiers = -1;

    QStringList chemins;
    {
      ParcoursEnFond parcours(*etat, dossier->Fichier("tmp.tmp"), "C:\\");
      chemins = Tous(parcours, utilisateur);
      QCOMPARE(etat->NbFichiers, qint64(fichiers));
    }
    QCOMPARE(chemins, attendus);
    // The list file is written as by the plain walk.
    QCOMPARE(LignesFichier(dossier->Fichier("tmp.tmp")), attendus);
    QCOMPARE(utilisateur.Demandes, QStringList());
  }

  // Given up after a few paths (a Cancel, a failure), the walk ends without being waited for
  // to the end of the drive: its taker is gone and the paths it holds go nowhere.
  void stopsWhenGivenUp_data() {
    QTest::addColumn<int>("parDossier");
    QTest::newRow("waiting for room in a large folder") << 9000;
    QTest::newRow("between small folders") << 10;
  }
  void stopsWhenGivenUp() {
    QFETCH(int, parDossier);
    Arbre(9000, parDossier);
    UtilisateurScripte utilisateur;
    {
      ParcoursEnFond parcours(*etat, dossier->Fichier("tmp.tmp"), "C:\\");
      QString chemin;
      for (int pris = 0; pris < 5;)
        if (parcours.Suivant(chemin, utilisateur, 50) == ParcoursEnFond::Etape::Chemin) ++pris;
    }
    QVERIFY(etat->NbFichiers < 9000);
    QCOMPARE(etat->Abandon.load(), 0);
  }

  // A drive gone before the walk: the walk's failure reaches the taker as ListerFichiers throws it.
  void failureOfTheWalkIsThrownToTheTaker() {
    QVERIFY(QDir(lecteurC).removeRecursively());
    UtilisateurScripte utilisateur;
    ParcoursEnFond parcours(*etat, dossier->Fichier("tmp.tmp"), "C:\\");
    try {
      Tous(parcours, utilisateur);
      QFAIL("no failure");
    } catch (const ErreurES& erreur) {
      QCOMPARE(erreur.Numero, int(DisqueNonPret));
    }
  }
};

QTEST_GUILESS_MAIN(TestParcoursEnFond)
#include "test_parcoursenfond.moc"
