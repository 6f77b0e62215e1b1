/*
 * Checks that ProprietesAudio keeps step with Listdonnees when CDs are re-scanned, deleted or
 * renamed, or when the file is vacuumed. Before each row, init builds a catalogue of 17 scanned
 * files through the command line. The test takes a snapshot with Lignes, applies one action
 * through Cli or Shell, derives the expected snapshot from the first one and compares. SansLigne
 * then counts side rows left behind, which a snapshot can't show since it starts from Listdonnees.
 */
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <utime.h>

#include "core/catalogue.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/requete.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/lancercli.h"

namespace {

// Zero bytes followed by a 128-byte ID3v1 tag: 3 for TAG, three fields of 30, 4 for the year, 30
// left empty and 1 last byte. Each field is padded or cut to exactly 30, since readers find the
// tag by its fixed distance from the end of the file.
QByteArray Mp3(const QByteArray& titre, int remplissage) {
  auto champ = [](const QByteArray& texte) { return texte.leftJustified(30, '\0', true); };
  return QByteArray(remplissage, '\0') + "TAG" + champ(titre) + champ("Artiste") + champ("Album") + "2024" + champ({}) +
         '\x0d';
}

// The sqlite3 shell with the program's extension, as the README tells other tools to open it.
void Shell(const QString& catalogue, const QString& sql) {
  const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
  if (shell.isEmpty()) qFatal("the sqlite3 shell is missing");
  QProcess processus;
  // The extension is loaded through -cmd so that it is there before the SQL runs; -bail stops at
  // the first error.
  processus.start(shell, {"-bail", "-cmd", QStringLiteral(".load %1").arg(QStringLiteral(CHEMIN_EXTENSION)), catalogue, sql});
  QVERIFY(processus.waitForFinished(60000));
  QCOMPARE(QString::fromUtf8(processus.readAllStandardError()), QString());
  QCOMPARE(processus.exitCode(), 0);
}

enum class Outil { Programme, Shell };

}  // namespace

Q_DECLARE_METATYPE(Outil)

// The side table stays beside the rows whoever changes them: the program's words and the
// sqlite3 shell delete, rename and re-scan CDs, and VACUUM, and each row keeps its own
// properties, no side row left without its row.
class TestProprietes : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  QString catalogue;

  ExecutionCli Cli(const QStringList& arguments) {
    const ExecutionCli execution = LancerCli(QStringLiteral(CHEMIN_CLI), dossier->Chemin(), arguments);
    if (execution.Code != 0) qWarning("%s", qPrintable(execution.Erreurs));
    return execution;
  }
  // Each row with what its side row holds, by CD and path; "sans" for a row without one.
  QStringList Lignes() {
    // The left join keeps a row that has no side row, and column 3 then turns it into "sans".
    // Sorting makes two snapshots comparable whatever order the query gives.
    BaseSqlite base(catalogue, BaseSqlite::Ouverture::LectureSeule);
    QStringList lignes;
    for (Requete r(base, "SELECT l.Compilation, l.Fichier, l.Nom, p.Compilation IS NULL, p.Taille, p.Modification"
                         " FROM Listdonnees l LEFT JOIN ProprietesAudio p"
                         " ON p.Compilation = l.Compilation AND p.Fichier = l.Fichier");
         !r.Fin(); r.Suivant())
      lignes << r.Texte(0) + " | " + r.Texte(1) + " | " + r.Texte(2) + " | " +
                    (r.Entier(3) ? QString("sans") : r.Texte(4) + " | " + r.Texte(5));
    lignes.sort();
    return lignes;
  }
  qint64 SansLigne() {
    BaseSqlite base(catalogue, BaseSqlite::Ouverture::LectureSeule);
    // COLLATE BINARY makes letter case count: after a rename to JAZZ, a side row still under Jazz
    // is counted here.
    return Requete(base, "SELECT count(*) FROM ProprietesAudio p WHERE NOT EXISTS (SELECT 1 FROM Listdonnees l"
                         " WHERE l.Compilation = p.Compilation COLLATE BINARY AND l.Fichier = p.Fichier COLLATE BINARY)")
        .Entier(0);
  }

 private slots:
  // Jazz of 12 files on G:, Rock of 5 on H:, every file dated an hour ago.
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    catalogue = dossier->Fichier(NomFichierCatalogue);
    const QString g = dossier->CreerDossier("g"), h = dossier->CreerDossier("h");
    dossier->EcrireLecteurs({"G: fixe " + g, "H: fixe " + h});
    const time_t autrefois = time(nullptr) - 3600;
    for (int i = 0; i < 17; ++i) {
      const QString chemin = (i < 12 ? g : h) + QString("/Album/%1.mp3").arg(i);
      // Sizes and dates differ from file to file, so properties attached to the wrong row would
      // change the snapshot. File 0 has 500 + 128 = 628 bytes, file 16 has 2100 + 128 = 2228.
      EcrireFichier(chemin, Mp3(QString("Titre %1").arg(i).toUtf8(), 500 + 100 * i));
      const struct utimbuf dates{autrefois + i, autrefois + i};
      QVERIFY(::utime(QFile::encodeName(chemin).constData(), &dates) == 0);
    }
    QCOMPARE(Cli({"cataloguer", "Jazz", "G:"}).Sortie, QByteArray("12\n"));
    QCOMPARE(Cli({"cataloguer", "Rock", "H:"}).Sortie, QByteArray("5\n"));
  }
  void cleanup() { dossier.reset(); }

  void sideRowsFollowTheirRows_data() {
    QTest::addColumn<Outil>("outil");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("jazz");  // the CD name the rows of Jazz have after it, none when gone
    QTest::newRow("program, re-scan") << Outil::Programme << "cataloguer Jazz G:" << "Jazz";
    QTest::newRow("program, full re-scan") << Outil::Programme << "cataloguer Jazz G: --complet" << "Jazz";
    QTest::newRow("program, delete") << Outil::Programme << "supprimer Jazz" << "";
    QTest::newRow("program, delete every CD") << Outil::Programme << "supprimer --tous" << "";
    QTest::newRow("program, rename") << Outil::Programme << "renommer Jazz Blues" << "Blues";
    QTest::newRow("shell, delete") << Outil::Shell << "DELETE FROM Listdonnees WHERE Compilation = 'jazz'" << "";
    QTest::newRow("shell, rename")
        << Outil::Shell
        << "UPDATE Listdonnees SET Compilation = 'Blues', NomCompil = Nom || ' [Blues]',"
           " FichierCompil = Fichier || ' [Blues]' WHERE Compilation = 'Jazz'"
        << "Blues";
    QTest::newRow("shell, rename in letter case only")
        << Outil::Shell << "UPDATE Listdonnees SET Compilation = 'JAZZ' WHERE Compilation = 'jazz'" << "JAZZ";
    QTest::newRow("shell, VACUUM") << Outil::Shell << "VACUUM" << "Jazz";
    // With row ids 1 to 17, the 8 even ones go and 9 rows stay. VACUUM may renumber the rows of a
    // table that has no INTEGER PRIMARY KEY, so a link based on such numbers would not hold.
    QTest::newRow("shell, VACUUM after deleting rows")
        << Outil::Shell << "DELETE FROM Listdonnees WHERE rowid % 2 = 0; VACUUM" << "Jazz";
  }
  void sideRowsFollowTheirRows() {
    QFETCH(Outil, outil);
    QFETCH(QString, action);
    QFETCH(QString, jazz);
    const QStringList avant = Lignes();
    QCOMPARE(avant.filter("| sans").size(), 0);
    QCOMPARE(avant.size(), 17);
    if (outil == Outil::Programme) QCOMPARE(Cli(action.split(' ')).Code, 0);
    else Shell(catalogue, action);
    // What the rows before become: their CD name changed, or gone.
    QStringList attendus;
    // A line starts with its CD name, so mid(4) drops "Jazz" and keeps the rest: "Jazz | x"
    // becomes "Blues | x". An empty jazz drops the line, and Rock's lines stay as they are.
    for (const QString& ligne : avant) {
      if (!ligne.startsWith("Jazz | ")) attendus << ligne;
      else if (!jazz.isEmpty()) attendus << jazz + ligne.mid(4);
    }
    attendus.sort();
    // The loop kept Rock's lines, but this action removes them too.
    if (action.endsWith("--tous")) attendus.clear();
    QStringList apres = Lignes();
    if (action.contains("rowid % 2")) {
      QCOMPARE(apres.size(), 9);
      // Which rows stay isn't worked out here; each one left must be the same as before.
      for (const QString& ligne : apres) QVERIFY2(attendus.contains(ligne), qPrintable(ligne));
    } else {
      QCOMPARE(apres, attendus);
    }
    QCOMPARE(SansLigne(), qint64(0));
    QCOMPARE(Cli({"verifier"}).Sortie, QByteArray("ok\n"));
  }
};

QTEST_GUILESS_MAIN(TestProprietes)
#include "test_tableproprietes.moc"
