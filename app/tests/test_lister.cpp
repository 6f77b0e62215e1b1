/*
 * Runs the command-line program with the word `lister` and compares its standard output, byte for
 * byte, with the expected lines. Before each data row, init lays out a new program directory and a
 * catalogue of nine tracks; the row then gives the options and the lines wanted, in order. The
 * drive table has to be written before the program starts, since paths stored under [CD] are shown
 * with the letter of the CD-ROM drive. The French order has a catalogue of its own. Refused runs
 * must exit with a code other than zero, name the reason on the error stream and list nothing.
 */
#include <QFile>
#include <QProcess>
#include <QTest>

#include "core/catalogue.h"
#include "testsupport/cataloguetest.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/lancercli.h"

namespace {

// The command word under test, run as a user runs it.
ExecutionCli Lancer(const QString& dossier, const QStringList& arguments) {
  return LancerCli(QStringLiteral(CHEMIN_CLI), dossier, QStringList{QStringLiteral("lister")} + arguments);
}

// Each line ends in CR LF, the last one included, and an empty list gives no bytes at all: a
// search that finds nothing must print nothing, not an empty line.
QByteArray Lignes(const QStringList& lignes) {
  QByteArray attendu;
  for (const QString& ligne : lignes) attendu += ligne.toUtf8() + "\r\n";
  return attendu;
}

}  // namespace

class TestLister : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;

 private slots:
  // Qt Test calls this before each test function and again before each of its data rows, so no run
  // sees what an earlier one left in the directory.
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    // Entered out of every order, so that each order shown is the query's own.
    RemplirCatalogue(dossier->Fichier(NomFichierCatalogue), Morceaux({
        {"Été indien", "[CD]\\Été\\indien.mp3", 3000, "Album A", "MP3"},
        {"abba - Rock me", "[CD]\\abba.mp3", 1000, "Album A", "MP3"},
        {"ZZ Top - ROCK", "C:\\Musique\\zz.ogg", 5000, "Disque B", "OGG"},
        {"Beatles - Help", "[CD]\\Rock\\help.flac", 2000, "Disque B", "FLAC"},
        {"[Live] Concert", "[CD]\\live.wav", 4000, "Album A", "WAV"},
        {"Inconnu", "[CD]\\x.xyz", 500, "Disque B", "XYZ"},
        {"Signes ' \" % _ * fin", "[CD]\\s1.mp3", 7000, "Disque B", "MP3"},
        {"Signes ' \" 100 x * fin", "[CD]\\s2.mp3", 8000, "Disque B", "MP3"},
        {"Signes ' \" % _ Z fin", "[CD]\\s3.mp3", 9000, "Disque B", "MP3"},
    }));
  }

  // The order of `lignes` counts as much as its content, because the whole output is compared at
  // once.
  void lister_data() {
    QTest::addColumn<QChar>("lecteurCdrom");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("lignes");
    const QChar d('D');
    // Eight of the nine tracks: with no --formats, the XYZ track "Inconnu" is left out.
    QTest::newRow("every known format, by title, case and accents folded")
        << d << QStringList{}
        << QStringList{"[Live] Concert", "abba - Rock me", "Beatles - Help", "Été indien", "Signes ' \" % _ * fin",
                       "Signes ' \" % _ Z fin", "Signes ' \" 100 x * fin", "ZZ Top - ROCK"};
    QTest::newRow("one CD, named in another case")
        << d << QStringList{"--cd", "album a"} << QStringList{"[Live] Concert", "abba - Rock me", "Été indien"};
    QTest::newRow("one format") << d << QStringList{"--formats", "OGG"} << QStringList{"ZZ Top - ROCK"};
    // Naming XYZ brings back the track the default hides, and neither "xyz" nor "Flac" has the
    // case stored in the catalogue.
    QTest::newRow("a format outside the table, lower case")
        << d << QStringList{"--formats", "xyz,Flac"} << QStringList{"Beatles - Help", "Inconnu"};
    QTest::newRow("every stored format asked for, one outside the table")
        << d << QStringList{"--formats", "mp3,OGG,FLAC,WAV,XYZ"}
        << QStringList{"[Live] Concert", "abba - Rock me", "Beatles - Help", "Été indien", "Inconnu",
                       "Signes ' \" % _ * fin", "Signes ' \" % _ Z fin", "Signes ' \" 100 x * fin", "ZZ Top - ROCK"};
    // "Beatles - Help" has no "rock" in its title; it is found by its path, [CD]\Rock\help.flac.
    QTest::newRow("search in titles and paths, any case")
        << d << QStringList{"--chercher", "rock"}
        << QStringList{"abba - Rock me", "Beatles - Help", "ZZ Top - ROCK"};
    // The three "Signes" titles tell literal signs from wildcards. If % and _ were wildcards, "100
    // x" would match too; if * were one, "% _ Z" would.
    QTest::newRow("search signs as plain text")
        << d << QStringList{"--chercher", "' \" % _ *"} << QStringList{"Signes ' \" % _ * fin"};
    QTest::newRow("nothing found") << d << QStringList{"--chercher", "introuvable"} << QStringList{};
    // Ascending, from 1000 to 9000. "Inconnu", the smallest at 500, is absent because its format
    // is not listed by default.
    QTest::newRow("by size")
        << d << QStringList{"--tri", "taille"}
        << QStringList{"abba - Rock me", "Beatles - Help", "Été indien", "[Live] Concert", "ZZ Top - ROCK",
                       "Signes ' \" % _ * fin", "Signes ' \" 100 x * fin", "Signes ' \" % _ Z fin"};
    // The accent is folded in paths as well: "Été" sorts as "ete", between "abba" and "live",
    // where a comparison of bytes would put it last.
    QTest::newRow("by path")
        << d << QStringList{"--tri", "chemin", "--cd", "Album A", "--chemin"}
        << QStringList{"D:\\abba.mp3", "D:\\Été\\indien.mp3", "D:\\live.wav"};
    // --chemin changes what is printed, not the order: the lines still follow the titles abba,
    // Beatles, ZZ Top.
    QTest::newRow("paths: the CD made real, a hard disk kept")
        << d << QStringList{"--chemin", "--chercher", "rock"}
        << QStringList{"D:\\abba.mp3", "D:\\Rock\\help.flac", "C:\\Musique\\zz.ogg"};
    // The letter comes from the drive table of the run: the same stored [CD] paths that give D: in
    // the other rows give E: here.
    QTest::newRow("paths on the current CD-ROM drive")
        << QChar('E') << QStringList{"--chemin", "--cd", "Album A"}
        << QStringList{"E:\\live.wav", "E:\\abba.mp3", "E:\\Été\\indien.mp3"};
    QTest::newRow("paths with the CD name")
        << d << QStringList{"--chercher", "rock", "--nomcd", "--chemin"}
        << QStringList{"D:\\abba.mp3 [Album A]", "D:\\Rock\\help.flac [Disque B]", "C:\\Musique\\zz.ogg [Disque B]"};
    // The CD is asked for as "ALBUM A" but printed as stored, "Album A".
    QTest::newRow("titles with the CD name, a leading [ kept")
        << d << QStringList{"--nomcd", "--cd", "ALBUM A"}
        << QStringList{"[Live] Concert [Album A]", "abba - Rock me [Album A]", "Été indien [Album A]"};
  }
  void lister() {
    QFETCH(QChar, lecteurCdrom);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, lignes);
    dossier->EcrireLecteurs({dossier->LecteurDansDossier(lecteurCdrom, "cdrom")});
    const ExecutionCli execution = Lancer(dossier->Chemin(), arguments);
    // The error text is compared first: a failed QCOMPARE ends the function, so a run that went
    // wrong reports the program's own message rather than a difference in output.
    QCOMPARE(execution.Erreurs, QString());
    QCOMPARE(execution.Code, 0);
    QCOMPARE(execution.Sortie, Lignes(lignes));
  }

  // The French order, as the list shows it: titles by their letters, accents and ligatures
  // deciding only between equals; searches ignore accents both ways.
  void frenchOrderAndSearch_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("lignes");
    // Digits are compared one by one, so "10 titres" comes before "2 titres". An accent counts
    // only when the letters are equal: "Écho" follows "Echo" yet stays ahead of "Edith". "Œuvre"
    // sorts as "oeuvre", before "Ozone". Greek comes after the Latin titles and Cyrillic after
    // Greek.
    const QStringList ordre = {" blanc", "'quote", "1 titre", "10 titres", "2 titres", "Art - Eagle", "Art - Echo",
                               "Art - Écho", "Art - Edith", "Art - Édith", "Art - Fable", "Art - Zebre", "Ça",
                               "Çà et là", "Oeuvre", "Œuvre", "Ozone", "y", "ÿ", "z", "zoe", "Zoé", "Άλφα", "αλφα",
                               "βήτα", "Елка", "Ёлка", "Жук"};
    QTest::newRow("by title") << QStringList{"--tri", "nom", "--cd", "Ordre"} << ordre;
    QTest::newRow("search without accents") << QStringList{"--chercher", "ECHO"} << QStringList{"Art - Echo", "Art - Écho"};
    QTest::newRow("search with an accent") << QStringList{"--chercher", "édith"}
                                           << QStringList{"Art - Edith", "Art - Édith"};
    QTest::newRow("search of a ligature") << QStringList{"--chercher", "oeuvre"} << QStringList{"Oeuvre", "Œuvre"};
    // Plain c and a must match Ç and à; "Ça" is not found because it lacks the " et".
    QTest::newRow("search of a cedilla") << QStringList{"--chercher", "ca et"} << QStringList{"Çà et là"};
    QTest::newRow("search of Greek") << QStringList{"--chercher", "ΑΛΦΑ"} << QStringList{"Άλφα", "αλφα"};
  }
  // Works in a directory of its own, so the tracks that init entered cannot mix with these.
  void frenchOrderAndSearch() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, lignes);
    static const QStringList melange = {"Жук", "Art - Édith", "z", "1 titre", "Œuvre", "Art - Eagle", "zoe", "Ёлка",
                                        "Art - Zebre", "Çà et là", "ÿ", "αλφα", "Art - Echo", " blanc", "Ozone",
                                        "Art - Fable", "Zoé", "Άλφα", "10 titres", "Ça", "Art - Écho", "'quote", "y",
                                        "βήτα", "Oeuvre", "2 titres", "Елка", "Art - Edith"};
    QList<Morceau> morceaux;
    // The index gives each track a distinct path and a size that follows the mixed order, so
    // neither can produce the expected order by chance. The paths hold only numbers, which leaves
    // the titles alone to answer the searches.
    for (int i = 0; i < melange.size(); ++i)
      morceaux << NouveauMorceau(melange[i], QString("[CD]\\%1.mp3").arg(i), i, "Ordre", "MP3");
    DossierProgramme programme;
    RemplirCatalogue(programme.Fichier(NomFichierCatalogue), morceaux);
    programme.EcrireLecteurs({programme.LecteurDansDossier('D', "cdrom")});
    const ExecutionCli execution = Lancer(programme.Chemin(), arguments);
    QCOMPARE(execution.Erreurs, QString());
    QCOMPARE(execution.Sortie, Lignes(lignes));
  }

  // `message` is a part of the error text, not the whole of it. In the last row --cd ends the
  // command line, so no value follows it.
  void refus_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown option") << QStringList{"--vite"} << "Option inconnue : --vite";
    QTest::newRow("bad order") << QStringList{"--tri", "date"} << "Tri inconnu : date";
    QTest::newRow("CD without its name") << QStringList{"--chemin", "--cd"} << "Valeur manquante pour l'option --cd";
  }
  void refus() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // The drive table is in place as for a normal listing, which leaves the arguments as the
    // reason for the refusal.
    dossier->EcrireLecteurs({dossier->LecteurDansDossier('D', "cdrom")});
    const ExecutionCli execution = Lancer(dossier->Chemin(), arguments);
    QVERIFY(execution.Code != 0);
    QVERIFY2(execution.Erreurs.contains(message), qPrintable(execution.Erreurs));
    QCOMPARE(execution.Sortie, QByteArray());
  }

  // The text takes the place of the catalogue init filled. The program must refuse it without
  // repairing, replacing or emptying it, which the last comparison checks byte for byte.
  void catalogueThatIsNotADatabaseIsLeftAlone() {
    const QByteArray texte = "Ceci n'est pas une base de données.\n";
    dossier->CreerFichier(NomFichierCatalogue, texte);
    const ExecutionCli execution = Lancer(dossier->Chemin(), {});
    QVERIFY(execution.Code != 0);
    QVERIFY2(execution.Erreurs.contains(QStringLiteral("n'est pas un catalogue utilisable")),
             qPrintable(execution.Erreurs));
    QCOMPARE(execution.Sortie, QByteArray());
    QCOMPARE(Contenu(dossier->Fichier(NomFichierCatalogue)), texte);
  }
};

// Supplies a main without a graphical interface, so the test needs no display. The .moc file is
// included because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestLister)
#include "test_lister.moc"
