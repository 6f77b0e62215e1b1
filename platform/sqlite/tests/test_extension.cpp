/*
 * Runs the sqlite3 shell and Python's sqlite3 module on catalogues written by the program's own
 * code, and checks that the loaded extension makes them compare, sort and index text as the
 * program does. Each test builds its catalogue in a temporary folder, queries it from a child
 * process, inserts a row from there and checks the indexes again. The lines the child prints are
 * split into a list and compared whole.
 */
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "core/catalogue.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/comparaison.h"
#include "platform/sqlite/requete.h"
#include "testsupport/cataloguetest.h"

namespace {

const QString Extension = QStringLiteral(CHEMIN_EXTENSION);

// "Écho" and "Ezra" sort apart in the two orders: the accent counts last in the newest one,
// its code point first in the older one.
const QList<Morceau> Fixture = Morceaux({{"Ezra", "[CD]\\1.mp3", 1, "ÉTÉ", "MP3"},
                                         {"Écho", "[CD]\\2.mp3", 2, "ÉTÉ", "MP3"},
                                         {"echo", "[CD]\\3.mp3", 3, "Hiver", "MP3"},
                                         {"Zèbre", "[CD]\\4.mp3", 4, "Hiver", "MP3"},
                                         {"abc", "[CD]\\5.mp3", 5, "Printemps", "MP3"}});

QStringList Lignes(const QByteArray& sortie) {
  // Skipping empty parts drops the piece after the last newline, so a statement that prints
  // nothing gives an empty list.
  return QString::fromUtf8(sortie).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The Debian shell with the extension loaded, as the README shows it.
QStringList Shell(const QString& fichier, const QString& sql) {
  const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
  if (shell.isEmpty()) qFatal("the sqlite3 shell is missing");
  QProcess processus;
  // The shell runs the -cmd text before the SQL argument, so the extension is loaded by the time
  // the statement needs it.
  processus.start(shell, {QStringLiteral("-batch"), QStringLiteral("-cmd"), QStringLiteral(".load ") + Extension,
                          fichier, sql});
  if (!processus.waitForFinished(60000)) qFatal("sqlite3 did not finish");
  const QByteArray erreurs = processus.readAllStandardError();
  // Only a warning: a failed statement shows up in the comparisons the caller makes on the output
  // or on the catalogue afterwards.
  if (!erreurs.isEmpty()) qWarning("sqlite3: %s", erreurs.constData());
  return Lignes(processus.readAllStandardOutput());
}

// A catalogue made by the program, in the given order of its indexes.
QString Catalogue(const QTemporaryDir& dossier, int ordre) {
  const QString chemin = dossier.filePath(NomFichierCatalogue);
  RemplirCatalogue(chemin, Fixture);
  if (ordre != VersionOrdreCatalogue) {
    BaseSqlite base(chemin);
    // The order must change before REINDEX, which sorts with the comparison the connection holds
    // at that moment; user_version then records the order the indexes really have.
    base.ChoisirOrdre(ordre);
    base.Executer("REINDEX SANSCASSE");
    base.Executer(QStringLiteral("PRAGMA user_version = %1").arg(ordre).toUtf8().constData());
  }
  return chemin;
}

// The program's own answer, in the file's order.
QStringList NomsDuProgramme(const QString& chemin, int ordre) {
  BaseSqlite base(chemin, BaseSqlite::Ouverture::LectureSeule);
  base.ChoisirOrdre(ordre);
  QStringList noms;
  for (Requete r(base, QStringLiteral("SELECT Nom FROM Listdonnees ORDER BY Nom")); !r.Fin(); r.Suivant())
    noms << r.Texte(0);
  return noms;
}

}  // namespace

class TestExtension : public QObject {
  Q_OBJECT

 private slots:
  void shell_data() {
    QTest::addColumn<int>("ordre");
    QTest::newRow("newest order") << OrdreFrancais;
    QTest::newRow("older order") << OrdreCodesPlies;
  }
  void shell() {
    QFETCH(int, ordre);
    QTemporaryDir dossier;
    const QString chemin = Catalogue(dossier, ordre);
    // The check compares index entries using the loaded collation, so "ok" means it agrees with
    // the order the program built them in.
    QCOMPARE(Shell(chemin, "PRAGMA integrity_check;"), QStringList{"ok"});
    // Lower-case 'été' has to find the stored "ÉTÉ", accented letters included; SQLite's own
    // NOCASE folds only ASCII.
    QCOMPARE(Shell(chemin, "SELECT Nom FROM Listdonnees WHERE Compilation = 'été' ORDER BY Taille;"),
             (QStringList{"Ezra", "Écho"}));
    const QStringList ordonnes = Shell(chemin, "SELECT Nom FROM Listdonnees ORDER BY Nom;");
    QCOMPARE(ordonnes, NomsDuProgramme(chemin, ordre));
    // In the older order é (U+00E9) comes after z (U+007A), which puts "Écho" behind "Zèbre".
    const QStringList attendus = ordre == OrdreFrancais ? QStringList{"abc", "echo", "Écho", "Ezra", "Zèbre"}
                                                        : QStringList{"abc", "echo", "Ezra", "Zèbre", "Écho"};
    QCOMPARE(ordonnes, attendus);
    // CONTIENT has to ignore both case and accents for 'ZEBRE' to match "Zèbre".
    QCOMPARE(Shell(chemin, "SELECT Nom FROM Listdonnees WHERE CONTIENT(Nom, 'ZEBRE');"), QStringList{"Zèbre"});
    // A row written by the shell lands in the indexes where the program looks for it.
    Shell(chemin, "INSERT INTO Listdonnees VALUES ('Écume', '[CD]\\6.mp3', 6, 'été', 'MP3', '', '');");
    QCOMPARE(Shell(chemin, "PRAGMA integrity_check;"), QStringList{"ok"});
    BaseSqlite base(chemin, BaseSqlite::Ouverture::LectureSeule);
    base.ChoisirOrdre(ordre);
    // Three rows: "Ezra" and "Écho" from the fixture under "ÉTÉ", and "Écume", which the shell
    // stored under "été".
    QCOMPARE(Requete::NombreLignes(base, QStringLiteral("SELECT Nom FROM Listdonnees WHERE Compilation = 'ÉTÉ'")), 3);
  }

  // Python's module, where the interpreter was built able to load extensions.
  void python() {
    QTemporaryDir dossier;
    const QString chemin = Catalogue(dossier, OrdreFrancais);
    const QString script = QStringLiteral(
        "import sqlite3, sys\n"
        "c = sqlite3.connect(sys.argv[1])\n"
        "if not hasattr(c, 'enable_load_extension'):\n"
        "    print('sans extensions'); sys.exit(0)\n"
        "c.enable_load_extension(True)\n"
        "c.load_extension(sys.argv[2])\n"
        "print(c.execute('PRAGMA integrity_check').fetchone()[0])\n"
        "print(','.join(r[0] for r in c.execute(\"SELECT Nom FROM Listdonnees WHERE Compilation = 'été' ORDER BY Taille\")))\n"
        "print(','.join(r[0] for r in c.execute('SELECT Nom FROM Listdonnees ORDER BY Nom')))\n"
        "c.execute(\"INSERT INTO Listdonnees VALUES ('Écume', 'x', 6, 'été', 'MP3', '', '')\"); c.commit()\n"
        "print(c.execute('PRAGMA integrity_check').fetchone()[0])\n");
    QProcess python;
    // After -c, Python puts the following arguments from sys.argv[1] on: the catalogue first, then
    // the extension.
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, chemin, Extension});
    QVERIFY(python.waitForFinished(60000));
    QCOMPARE(python.exitCode(), 0);
    const QStringList lignes = Lignes(python.readAllStandardOutput());
    if (lignes == QStringList{"sans extensions"}) QSKIP("this python3 cannot load SQLite extensions");
    QCOMPARE(lignes, (QStringList{"ok", "Ezra,Écho", "abc,echo,Écho,Ezra,Zèbre", "ok"}));
  }
};

QTEST_GUILESS_MAIN(TestExtension)
#include "test_extension.moc"
