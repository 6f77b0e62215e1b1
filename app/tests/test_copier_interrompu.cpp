// The copy command killed in the middle of a large file: a power cut or a kill must never
// leave a truncated file that looks like a good copy under the track's name.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <csignal>
#include <sys/types.h>

#include "core/catalogue.h"
#include "core/demarrage.h"
#include "platform/lecteurs/fichiers.h"
#include "settings/reglages.h"
#include "testsupport/cataloguetest.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/lancercli.h"
#include "testsupport/copienative.h"

namespace {

// Large enough that the copy lasts a good part of a second while the test watches it; sparse
// so it costs the source drive no room.
constexpr qint64 TailleGrand = 512LL * 1024 * 1024;
const QByteArray Debut("ID3 debut du grand fichier");
const QByteArray Fin("fin du grand fichier");

// True when both files hold the same bytes, read piece by piece: the large file is never
// held in memory whole, and comparing is much quicker than hashing it.
bool MemesOctets(const QString& premier, const QString& second) {
  QFile a(premier), b(second);
  if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size()) return false;
  for (;;) {
    const QByteArray pieceA = a.read(4 << 20), pieceB = b.read(4 << 20);
    if (pieceA != pieceB) return false;
    if (pieceA.isEmpty()) return true;
  }
}

// The bytes of the entries of a folder that are not among `avant`.
qint64 OctetsNouveaux(const QString& dossier, const QStringList& avant) {
  qint64 octets = 0;
  for (const QString& nom : EntreesDossier(dossier))
    if (!avant.contains(nom)) octets += QFileInfo(dossier + "/" + nom).size();
  return octets;
}

}  // namespace

class TestCopierInterrompu : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  QString dossierG, dossierE, grand;

  QString Catalogue() const { return dossier->Fichier(NomFichierCatalogue); }

 private slots:
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    dossierG = dossier->CreerDossier("source G");
    dossierE = dossier->CreerDossier("disque E");
    dossier->CreerDossier("disque E/Musique");
    dossier->EcrireLecteurs({"G: cdrom " + dossierG, "E: fixe " + dossierE});
    // Known bytes at both ends, a hole between: a copy cut short differs at its end.
    grand = dossier->CreerFichier("source G/Album/grand.mp3", Debut);
    QFile fichier(grand);
    QVERIFY(fichier.open(QIODevice::ReadWrite));
    QVERIFY(fichier.seek(TailleGrand - Fin.size()));
    QCOMPARE(fichier.write(Fin), qint64(Fin.size()));
    fichier.close();
    QCOMPARE(QFileInfo(grand).size(), TailleGrand);
    RemplirCatalogue(Catalogue(), Morceaux({{"Vieux titre", "[CD]\\Vieux\\vieux.mp3", 10, "VIEUX", "MP3"}}));
    Etat etat;
    etat.CheminAppli = dossier->Chemin();
    FormatsParDefaut(etat.Formats);
    etat.LecteurDestination = "E:";
    etat.DossierDestination = "E:\\Ailleurs";
    QVERIFY(SauverReglages(etat, ReglagesAffichage()));
  }
  void cleanup() { dossier.reset(); }

  void killedMidFileLeavesNothingUnderTheTracksName_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("cible");    // the track's folder below E:'s folder
    QTest::addColumn<QString>("nom");      // the name the track is copied under
    QTest::addColumn<bool>("dejaLa");      // a file of the track's own name is there first
    QTest::addColumn<QString>("affiche");  // the destination the command prints
    QTest::newRow("with its folder") << QStringList{} << "Musique/Album" << "grand.mp3" << false
                                     << "E:\\Musique\\Album\\grand.mp3";
    QTest::newRow("without folders") << QStringList{"--sans-repertoires"} << "Musique" << "grand.mp3" << false
                                     << "E:\\Musique\\grand.mp3";
    QTest::newRow("its name taken, renamed") << QStringList{} << "Musique/Album" << "grand 2.mp3" << true
                                             << "E:\\Musique\\Album\\grand 2.mp3";
  }
  void killedMidFileLeavesNothingUnderTheTracksName() {
    QFETCH(QStringList, options);
    QFETCH(QString, cible);
    QFETCH(QString, nom);
    QFETCH(bool, dejaLa);
    QFETCH(QString, affiche);
    const QString dossierCible = dossierE + "/" + cible;
    const QString ancien = dossierCible + "/grand.mp3";
    if (dejaLa) EcrireFichier(ancien, "un autre grand.mp3, deja la");
    const QByteArray empreinteAncien = Empreinte(ancien);
    const QStringList lignesAvant = LignesCatalogueFichier(Catalogue());
    const QByteArray reglagesAvant = Empreinte(dossier->Fichier(NomFichierReglages));
    const QStringList arguments = QStringList{"copier", "G:", "E:\\Musique"} + options;

    // Killed once the track's data is being written and has grown, short of the whole: the
    // command is inside the file. Whatever new entry the data goes to is watched, so that a
    // copy written straight under the track's name is caught below rather than missed here.
    const QStringList avant = EntreesDossier(dossierCible);
    QProcess commande;
    commande.setWorkingDirectory(dossier->Chemin());
    commande.start(QStringLiteral(CHEMIN_CLI), arguments);
    QVERIFY(commande.waitForStarted());
    qint64 vu = 0;
    QElapsedTimer attente;
    attente.start();
    for (;;) {
      const qint64 ecrits = OctetsNouveaux(dossierCible, avant);
      if (vu > 0 && ecrits > vu && ecrits < TailleGrand) break;
      if (vu == 0) vu = ecrits;
      // Waiting a millisecond for its end is also the pause between two looks.
      if (commande.waitForFinished(1) || attente.elapsed() > 60000)
        QFAIL("the copy ended before its data was seen growing in the track's folder");
    }
    QCOMPARE(::kill(pid_t(commande.processId()), SIGKILL), 0);
    QVERIFY(commande.waitForFinished());
    QCOMPARE(commande.exitStatus(), QProcess::CrashExit);

    // Nothing under the track's name; what is left is its temporary file, named after it.
    QStringList attendus = Partiels(dossierCible);
    QVERIFY2(attendus.size() <= 1, qPrintable(attendus.join(", ")));
    for (const QString& reste : attendus) {
      QVERIFY2(QRegularExpression("^\\." + QRegularExpression::escape(nom) + "\\.partiel-[A-Za-z0-9]{6}$")
                   .match(reste)
                   .hasMatch(),
               qPrintable(reste));
      QVERIFY(QFileInfo(dossierCible + "/" + reste).size() < TailleGrand);
    }
    if (dejaLa) attendus << "grand.mp3";
    attendus.sort();
    QCOMPARE(EntreesDossier(dossierCible).join(" | "), attendus.join(" | "));
    QCOMPARE(Empreinte(ancien), empreinteAncien);
    QCOMPARE(LignesCatalogueFichier(Catalogue()), lignesAvant);
    QCOMPARE(Empreinte(dossier->Fichier(NomFichierReglages)), reglagesAvant);
    QCOMPARE(QDir(dossier->Chemin()).entryList({"*.tmp"}, QDir::Files), QStringList());

    // The leftover does not hold the name: the next run copies the track whole under it.
    const ExecutionCli encore = LancerCli(QStringLiteral(CHEMIN_CLI), dossier->Chemin(), arguments);
    QCOMPARE(encore.Erreurs, QString());
    QCOMPARE(encore.Code, 0);
    QCOMPARE(QString::fromUtf8(encore.Sortie), "G:\\Album\\grand.mp3\tcopied to " + affiche + "\n");
    QVERIFY(MemesOctets(dossierCible + "/" + nom, grand));
    if (dejaLa) QCOMPARE(Empreinte(ancien), empreinteAncien);
    QCOMPARE(LignesCatalogueFichier(Catalogue()), lignesAvant);
    QCOMPARE(Empreinte(dossier->Fichier(NomFichierReglages)), reglagesAvant);
  }
};

QTEST_GUILESS_MAIN(TestCopierInterrompu)
#include "test_copier_interrompu.moc"
