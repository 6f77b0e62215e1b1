// The copy command on a file system that neither renames without replacing nor links (the
// system shim plays an SMB share), killed at moments spread over the copy; its partial files
// kept while their owner lives; and the flush of what it wrote before the summary.
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

#include "core/catalogue.h"
#include "testsupport/cataloguetest.h"
#include "testsupport/copienative.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/lancercli.h"

namespace {

constexpr qint64 TailleGrand = 20'000'128;
const QStringList Arguments{"copier", "G:", "E:\\Musique"};

QProcessEnvironment EnvironnementCale(const QStringList& variables) {
  QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
  environnement.insert("LD_PRELOAD", QStringLiteral(CHEMIN_CALE));
  for (const QString& variable : variables) environnement.insert(variable.section('=', 0, 0), variable.section('=', 1));
  return environnement;
}

}  // namespace

class TestCopierReservation : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  QString album, grand, petit;
  QByteArray octetsGrand, octetsPetit;

  void Demarrer(QProcess& commande, const QStringList& variables) {
    commande.setWorkingDirectory(dossier->Chemin());
    commande.setProcessEnvironment(EnvironnementCale(variables));
    commande.start(QStringLiteral(CHEMIN_CLI), Arguments);
    QVERIFY(commande.waitForStarted());
  }

  // Every file under a track's name is its source's bytes, or the empty placeholder when
  // `placeAdmise`; a track is under another name (" 2") only when it is in `renommables`.
  // Gives the tracks whose name holds their whole copy.
  QStringList VerifierNoms(bool placeAdmise, const QStringList& renommables = {}) {
    QStringList finis;
    for (const auto& [nom, octets] : {std::pair{QString("grand.mp3"), octetsGrand}, {QString("petit.mp3"), octetsPetit}}) {
      const QString chemin = album + "/" + nom;
      if (!renommables.contains(nom))
        QTest::qVerify(!QFileInfo::exists(album + "/" + QString(nom).replace(".mp3", " 2.mp3")),
                       "renamed", qPrintable(nom + " was renamed though the killed run had not finished it"),
                       __FILE__, __LINE__);
      if (!QFileInfo::exists(chemin)) {
        QTest::qVerify(placeAdmise, "missing", qPrintable(nom + " is missing"), __FILE__, __LINE__);
        continue;
      }
      const QByteArray contenu = Contenu(chemin);
      QTest::qVerify(contenu == octets || (placeAdmise && contenu.isEmpty()), "contents",
                     qPrintable(QString("%1 holds %2 bytes").arg(nom).arg(contenu.size())), __FILE__, __LINE__);
      if (contenu == octets) finis << nom;
    }
    return finis;
  }

 private slots:
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    const QString dossierG = dossier->CreerDossier("source G");
    const QString dossierE = dossier->CreerDossier("disque E");
    dossier->CreerDossier("disque E/Musique");
    dossier->EcrireLecteurs({"G: cdrom " + dossierG, "E: fixe " + dossierE});
    octetsGrand = OctetsVaries(TailleGrand, 7);
    octetsPetit = OctetsVaries(70 * 1024, 8);
    grand = dossier->CreerFichier("source G/Album/grand.mp3", octetsGrand);
    petit = dossier->CreerFichier("source G/Album/petit.mp3", octetsPetit);
    album = dossierE + "/Musique/Album";
    RemplirCatalogue(dossier->Fichier(NomFichierCatalogue),
                     Morceaux({{"Vieux titre", "[CD]\\Vieux\\vieux.mp3", 10, "VIEUX", "MP3"}}));
  }
  void cleanup() { dossier.reset(); }

  void killsNeverLeaveACutFileAndTheNextRunFinishes() {
    // How long a whole run takes here, to spread the kills over it.
    QElapsedTimer chrono;
    chrono.start();
    const ExecutionCli complete =
        LancerCli(QStringLiteral(CHEMIN_CLI), dossier->Chemin(), Arguments, {}, 120000,
                  EnvironnementCale({"CALE_SANS_RESERVATION=1"}));
    const qint64 duree = chrono.elapsed();
    QCOMPARE(complete.Erreurs, QString());
    QCOMPARE(complete.Code, 0);
    VerifierNoms(false);
    if (QTest::currentTestFailed()) return;
    constexpr int Coups = 14;
    bool placeVue = false;
    for (int coup = 0; coup < Coups; ++coup) {
      for (const QString& nom : EntreesDossier(album)) QFile::remove(album + "/" + nom);
      QProcess commande;
      Demarrer(commande, {"CALE_SANS_RESERVATION=1"});
      ::usleep(useconds_t(duree * 1000 * coup / Coups));
      ::kill(pid_t(commande.processId()), SIGKILL);
      QVERIFY(commande.waitForFinished());
      const QStringList finis = VerifierNoms(true);
      placeVue = placeVue || (QFileInfo::exists(album + "/grand.mp3") && !finis.contains("grand.mp3"));
      if (QTest::currentTestFailed()) return;

      // A track the killed run had finished is copied again beside it, as any taken name.
      const ExecutionCli encore = LancerCli(QStringLiteral(CHEMIN_CLI), dossier->Chemin(), Arguments, {}, 120000,
                                            EnvironnementCale({"CALE_SANS_RESERVATION=1"}));
      QCOMPARE(encore.Erreurs, QString());
      QCOMPARE(encore.Code, 0);
      VerifierNoms(false, finis);
      if (QTest::currentTestFailed()) return;
      QCOMPARE(Partiels(album), QStringList());
    }
    if (!placeVue) qInfo("no kill fell between the placeholder and the rename");
  }

  // What a kill between the placeholder and the rename leaves, made by hand since the window
  // is too short for kills to hit often; an empty file alone is another's and stays.
  void anEmptyPlaceholderIsTakenOverOnlyBesideAStalePartialFile_data() {
    QTest::addColumn<bool>("partiel");
    QTest::newRow("beside a stale partial file") << true;
    QTest::newRow("alone") << false;
  }
  void anEmptyPlaceholderIsTakenOverOnlyBesideAStalePartialFile() {
    QFETCH(bool, partiel);
    EcrireFichier(album + "/grand.mp3");
    if (partiel) EcrireFichier(album + "/.grand.mp3.partiel-Ab3dE9", octetsGrand);
    const ExecutionCli execution = LancerCli(QStringLiteral(CHEMIN_CLI), dossier->Chemin(), Arguments, {}, 120000,
                                             EnvironnementCale({"CALE_SANS_RESERVATION=1"}));
    QCOMPARE(execution.Code, 0);
    QCOMPARE(Partiels(album), QStringList());
    QCOMPARE(Contenu(album + "/grand.mp3"), partiel ? octetsGrand : QByteArray());
    QCOMPARE(QFileInfo::exists(album + "/grand 2.mp3"), !partiel);
    if (!partiel) QCOMPARE(Contenu(album + "/grand 2.mp3"), octetsGrand);
  }

  void aPartialFileWhoseOwnerLivesIsKept() {
    QProcess arretee;
    Demarrer(arretee, {});
    QElapsedTimer attente;
    attente.start();
    while (Partiels(album).isEmpty() || QFileInfo(album + "/" + Partiels(album).first()).size() == 0) {
      if (arretee.waitForFinished(1) || attente.elapsed() > 60000) QFAIL("no partial file was seen growing");
    }
    QCOMPARE(::kill(pid_t(arretee.processId()), SIGSTOP), 0);
    // A piece the kernel was writing ends before the process stops.
    QTest::qWait(200);
    const QStringList gardes = Partiels(album);
    const qint64 taille = QFileInfo(album + "/" + gardes.first()).size();

    const ExecutionCli autre = LancerCli(QStringLiteral(CHEMIN_CLI), dossier->Chemin(), Arguments);
    QCOMPARE(autre.Code, 0);
    VerifierNoms(false);
    QCOMPARE(Partiels(album), gardes);
    QCOMPARE(QFileInfo(album + "/" + gardes.first()).size(), taille);

    QCOMPARE(::kill(pid_t(arretee.processId()), SIGKILL), 0);
    QVERIFY(arretee.waitForFinished());
  }

  void theCopyFlushesWhatItWrote() {
    const QString compte = dossier->Fichier("compte");
    const ExecutionCli execution = LancerCli(QStringLiteral(CHEMIN_CLI), dossier->Chemin(), Arguments, {}, 120000,
                                             EnvironnementCale({"CALE_COMPTE=" + compte}));
    QCOMPARE(execution.Code, 0);
    QVERIFY2(Contenu(compte).contains("syncfs\n"), Contenu(compte).constData());
  }

  void aFailedFlushIsAFailedCopy() {
    const ExecutionCli execution = LancerCli(QStringLiteral(CHEMIN_CLI), dossier->Chemin(), Arguments, {}, 120000,
                                             EnvironnementCale({"CALE_SYNCHRO_EIO=1"}));
    QCOMPARE(execution.Erreurs,
             QString("Erreur ! Erreur d'entrée/sortie sur le périphérique\nE:\\Musique\\Album\nCopie de G: abandonnée\n"));
    QCOMPARE(execution.Code, 1);
    QVERIFY(!execution.Sortie.contains("Copie terminée"));
  }
};

QTEST_GUILESS_MAIN(TestCopierReservation)
#include "test_copier_reservation.moc"
