/*
 * Checks what the lister word prints as csv, json and m3u8. Before each test a fresh catalogue is
 * filled from a fixed table of rows; a test then lays out the drives, runs the command and
 * compares. Expected values are either rebuilt from that same table and matched with what Python
 * reads back, or written out byte by byte. The drives have to be laid out before a listing, since
 * native paths depend on which of them have a folder. The last tests cover odd catalogues, refused
 * formats and a real player.
 */
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "core/catalogue.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/requete.h"
#include "testsupport/cataloguetest.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/lancercli.h"

namespace {

// Puts the word first, so the tests below pass only the options that follow it.
ExecutionCli Lancer(const QString& dossier, const QStringList& arguments) {
  return LancerCli(QStringLiteral(CHEMIN_CLI), dossier, QStringList{QStringLiteral("lister")} + arguments);
}

// A row of the catalogue and what the side table holds of it: nothing at all when
// `Proprietes` is false, else each value or null (-1).
struct Rangee {
  const char* Titre;
  // The path as stored: it begins with [CD] for a song on a disc, whatever the letter of the
  // drive, or with a drive letter of its own.
  const char* Fichier;
  qint64 Taille;
  const char* CD;
  const char* Type;
  bool Proprietes;
  // Duree is in milliseconds. A negative value in any of the four is written as null by
  // EcrireCatalogue and expected as unknown by Attendu.
  qint64 Duree, Debit, Frequence, Canaux;
};

// The texts hold what each format must quote or escape: commas, double quotes, a tab, a backslash
// and U+2028. The sizes all differ, so a sort by size has one possible result. 1499 ms lies just
// under a second and a half, so rounding must give 1.
const Rangee Rangees[] = {
    {"Virgule, et \"guillemets\"", "[CD]\\Album\\a, \"b\".mp3", 1000, "Album A", "MP3", true, 183456, 192, 44100, 2},
    {"Été à l'ombre – Œuvre ½", "[CD]\\Été\\œuvre.flac", 2000, "Album A", "FLAC", true, 240000, -1, 96000, -1},
    {"Sans propriétés", "C:\\Musique\\sans.ogg", 3000, "Disque B", "OGG", false, -1, -1, -1, -1},
    {"Disque dur; point-virgule", "E:\\Musique\\dur.wav", 4000, "Disque B", "WAV", true, 1499, 1411, 44100, 2},
    {"Tab\tet séparateur\u2028fin \\ barre", "[CD]\\x.ogg", 500, "Disque B", "OGG", true, -1, -1, -1, -1},
};
// Positions in Rangees, in the same order. A row added or moved there must be added or moved here
// too, or the tests would expect the wrong songs.
enum { Virgule, Ete, SansProprietes, DisqueDur, Tabulation };
// Title order, as the list shows it.
const QList<int> OrdreDesTitres = {DisqueDur, Ete, SansProprietes, Tabulation, Virgule};

// This is the order of the CSV columns, which the Python script compares with the header it reads.
// Attendu must use the same spellings.
const QStringList Cles = {"titre", "chemin", "chemin natif", "taille", "cd", "type",
                          "durée ms", "débit", "fréquence", "canaux"};

// Works in two passes over the same ranks: the songs first, through RemplirCatalogue, then the
// side rows by direct SQL, which needs the tables the first pass leaves. Songs are entered in the
// order of `rangs`.
void EcrireCatalogue(const QString& fichier, const QList<int>& rangs) {
  QList<Morceau> morceaux;
  for (const int rang : rangs) {
    const Rangee& r = Rangees[rang];
    morceaux << NouveauMorceau(QString::fromUtf8(r.Titre), QString::fromUtf8(r.Fichier), r.Taille,
                               QString::fromUtf8(r.CD), QString::fromUtf8(r.Type));
  }
  RemplirCatalogue(fichier, morceaux);
  BaseSqlite base(fichier);
  // An invalid QVariant is bound as SQL NULL. The bit rate of Ete, -1 in the table, is stored that
  // way, while its duration stays 240000.
  const auto valeur = [](qint64 v) { return v < 0 ? QVariant() : QVariant(v); };
  for (const int rang : rangs) {
    const Rangee& r = Rangees[rang];
    // SansProprietes gets no side row at all, whereas Tabulation gets one full of nulls. The two
    // states differ in the catalogue but must print alike.
    if (!r.Proprietes) continue;
    Requete(base,
            QStringLiteral("INSERT INTO ProprietesAudio (Compilation, Fichier, Taille, Modification, Duree, Debit,"
                           " Frequence, Canaux) VALUES (?, ?, ?, 1, ?, ?, ?, ?)"),
            {QString::fromUtf8(r.CD), QString::fromUtf8(r.Fichier), r.Taille, valeur(r.Duree), valeur(r.Debit),
             valeur(r.Frequence), valeur(r.Canaux)});
  }
}

// Where the drives are: the CD-ROM drive with its disc or none, a hard disk E:, no C:.
struct Lecteurs {
  // Takes the place of [CD] in the stored paths and also names the folder that stands for the
  // drive.
  QChar LettreCD;
  // When false, the letter still shows in the drive path, but songs on the disc have no native
  // path.
  bool DisqueDansCD;
};

// The native path of a drive path, or nothing when its drive has no folder.
QJsonValue Natif(const DossierProgramme& dossier, const Lecteurs& lecteurs, const QString& reel) {
  const QChar lettre = reel[0];
  if (lettre != QLatin1Char('E') && !(lettre == lecteurs.LettreCD && lecteurs.DisqueDansCD)) return QJsonValue::Null;
  return QDir::cleanPath(dossier.Chemin() + QStringLiteral("lecteur_") + lettre) + QLatin1Char('/') +
         reel.mid(3).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// Dropping the four characters of [CD] keeps the backslash after it, so [CD]\x.ogg with the drive
// at F: gives F:\x.ogg. A path that already has a letter comes back unchanged.
QString Reel(const Lecteurs& lecteurs, const Rangee& r) {
  const QString stocke = QString::fromUtf8(r.Fichier);
  return stocke.startsWith(QLatin1String("[CD]")) ? QString(lecteurs.LettreCD) + QLatin1Char(':') + stocke.mid(4)
                                                  : stocke;
}

// The object JSON gives of a row: numbers, and null for what is unknown.
QJsonObject Attendu(const DossierProgramme& dossier, const Lecteurs& lecteurs, int rang) {
  const Rangee& r = Rangees[rang];
  // Null has two sources here, a song without a side row and a single value that is negative.
  // Testing Proprietes first keeps this right even if such a row held numbers.
  const auto nombre = [&r](qint64 v) { return r.Proprietes && v >= 0 ? QJsonValue(v) : QJsonValue(QJsonValue::Null); };
  const QString reel = Reel(lecteurs, r);
  // QJsonObject keeps its keys sorted, so the order written here says nothing about the order of
  // the columns. That is checked by the Python script and by the byte comparisons.
  return QJsonObject{{"titre", QString::fromUtf8(r.Titre)},
                     {"chemin", reel},
                     {"chemin natif", Natif(dossier, lecteurs, reel)},
                     {"taille", r.Taille},
                     {"cd", QString::fromUtf8(r.CD)},
                     {"type", QString::fromUtf8(r.Type)},
                     {"durée ms", nombre(r.Duree)},
                     {"débit", nombre(r.Debit)},
                     {"fréquence", nombre(r.Frequence)},
                     {"canaux", nombre(r.Canaux)}};
}

// CSV has only texts: a number in decimal, an unknown value empty.
QJsonObject EnTextes(const QJsonObject& objet) {
  QJsonObject textes;
  // What is neither null nor a text must be a whole number: 44100 becomes the text 44100, and a
  // null becomes an empty text, just as csv.reader returns an empty field.
  for (auto it = objet.begin(); it != objet.end(); ++it)
    textes[it.key()] = it->isNull() ? QString() : it->isString() ? it->toString() : QString::number(it->toInteger());
  return textes;
}

// Python's own readers: csv (strict) gives a list of objects from the header, json the array.
// The header, when there is one, must be the keys in their order.
const char* const LecteurPython = R"(
import csv, json, sys
format, chemin = sys.argv[1], sys.argv[2]
if format == 'csv':
    with open(chemin, newline='', encoding='utf-8') as f:
        lignes = list(csv.reader(f, strict=True))
    entete = lignes[0]
    if entete != json.loads(sys.argv[3]):
        sys.exit('en-tete : %r' % entete)
    for ligne in lignes[1:]:
        if len(ligne) != len(entete):
            sys.exit('champs : %r' % ligne)
    resultat = [dict(zip(entete, ligne)) for ligne in lignes[1:]]
else:
    with open(chemin, encoding='utf-8') as f:
        resultat = json.load(f)
print(json.dumps(resultat, ensure_ascii=True))
)";

// Python parses the file and prints the result again as JSON in plain ASCII, so the encoding of
// its standard output cannot alter an accent. The keys travel as a compact JSON array, which the
// script uses for csv only. If the script stops early, its message goes to the warning and the
// array comes back empty.
QJsonArray LuParPython(const QString& format, const QString& fichier) {
  QProcess python;
  python.start(QStringLiteral("python3"),
               {QStringLiteral("-c"), QString::fromLatin1(LecteurPython), format, fichier,
                QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(Cles)).toJson(QJsonDocument::Compact))});
  // The wait also returns false when python3 could not be started. qFatal then ends the whole test
  // program, not just the current row.
  if (!python.waitForFinished(60000)) qFatal("python3 did not finish");
  const QByteArray erreurs = python.readAllStandardError();
  if (python.exitCode() != 0) qWarning("python3: %s", erreurs.constData());
  return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

}  // namespace

// Qt Test calls init before each test function and each data row, so every one of them starts with
// a new folder and a newly filled catalogue. Drives written by one row are never seen by the next.
class TestListerFormats : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;

  // Writes the drive list with E: as a hard disk and the CD-ROM drive at the chosen letter. The
  // CD-ROM drive stays in the list without a disc; only its folder goes, which is what makes its
  // native paths null.
  void EcrireLecteurs(const Lecteurs& lecteurs) {
    QStringList lignes{dossier->LecteurDansDossier('E', "fixe")};
    // The line reads as letter, kind and folder, parted by spaces. Taking everything from the
    // third part on, as done below, keeps a folder name whole even if it holds spaces.
    const QString ligneCD = dossier->LecteurDansDossier(lecteurs.LettreCD, "cdrom");
    // No disc: the drive's folder is not there.
    if (!lecteurs.DisqueDansCD) QVERIFY(QDir(ligneCD.section(' ', 2)).removeRecursively());
    lignes << ligneCD;
    dossier->EcrireLecteurs(lignes);
  }

 private slots:
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    // Entered out of every order, so that each order shown is the query's own.
    EcrireCatalogue(dossier->Fichier(NomFichierCatalogue), {Ete, Tabulation, Virgule, SansProprietes, DisqueDur});
  }

  // Every row and value comes back exactly through Python's readers, in the order and with
  // the choices of the texte output.
  void luParPython_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QChar>("lettreCD");
    QTest::addColumn<bool>("disque");
    QTest::addColumn<QList<int>>("rangs");
    for (const char* format : {"csv", "json"}) {
      // Starts a row with its name and its format. The caller must stream the four other columns
      // in the order declared above: options, letter, disc, expected rows.
      const auto ligne = [format](const char* cas) -> QTestData& {
        return QTest::addRow("%s, %s", format, cas) << QString::fromLatin1(format);
      };
      ligne("every row by title") << QStringList{} << QChar('D') << true << OrdreDesTitres;
      // The same five rows are expected as with the disc: its absence empties the native paths but
      // hides no song.
      ligne("no disc in the CD-ROM drive") << QStringList{} << QChar('D') << false << OrdreDesTitres;
      ligne("CD-ROM drive F:") << QStringList{} << QChar('F') << true << OrdreDesTitres;
      // The name is typed in lower case and still finds Album A. By size, 1000 comes before 2000,
      // so Virgule precedes Ete, the reverse of the title order.
      ligne("one CD by size") << QStringList{"--cd", "album a", "--tri", "taille"} << QChar('D') << true
                              << QList<int>{Virgule, Ete};
      // No title holds this word; it is found in C:\Musique and E:\Musique whatever its capitals.
      // By path, C: comes before E:.
      ligne("search by path") << QStringList{"--chercher", "musique", "--tri", "chemin"} << QChar('D') << true
                              << QList<int>{SansProprietes, DisqueDur};
      // The result follows the titles and not the order of the formats asked for: Disque comes
      // before Été although flac is named first.
      ligne("formats") << QStringList{"--formats", "flac,WAV"} << QChar('D') << true << QList<int>{DisqueDur, Ete};
      ligne("nothing found") << QStringList{"--chercher", "introuvable"} << QChar('D') << true << QList<int>{};
    }
  }
  void luParPython() {
    QFETCH(QString, format);
    QFETCH(QStringList, arguments);
    QFETCH(QChar, lettreCD);
    QFETCH(bool, disque);
    QFETCH(QList<int>, rangs);
    const Lecteurs lecteurs{lettreCD, disque};
    EcrireLecteurs(lecteurs);
    const ExecutionCli execution = Lancer(dossier->Chemin(), arguments + QStringList{"--format", format});
    QCOMPARE(execution.Erreurs, QString());
    QCOMPARE(execution.Code, 0);
    const QString fichier = dossier->CreerFichier("sortie." + format, execution.Sortie);
    QJsonArray attendu;
    for (const int rang : rangs) {
      const QJsonObject objet = Attendu(*dossier, lecteurs, rang);
      // The JSON objects keep numbers and nulls, while CSV must be compared as texts, since its
      // reader returns nothing else.
      attendu << (format == QLatin1String("csv") ? EnTextes(objet) : objet);
    }
    const QJsonArray lu = LuParPython(format, fichier);
    // Both sides go through the same writer, so equal arrays give equal bytes. The order of the
    // rows counts; the order of the keys within a row does not.
    QCOMPARE(QJsonDocument(lu).toJson(), QJsonDocument(attendu).toJson());
  }

  // The bytes themselves: CR LF, quotes only where a field needs them, one object a line,
  // every control character and line separator escaped, empty lists.
  void octets_data() {
    QTest::addColumn<bool>("disque");  // in the CD-ROM drive D:
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("sortie");
    // Fills in the first column, the disc being present. The one row without a disc calls newRow
    // itself.
    const auto ligne = [](const char* cas) -> QTestData& { return QTest::newRow(cas) << true; };
    const QByteArray entete = "titre,chemin,chemin natif,taille,cd,type,durée ms,débit,fréquence,canaux\r\n";
    // A double quote inside a field is doubled and the field is then quoted as a whole. The Été
    // row has no comma or quote in its texts and stays bare. Its line ends in 240000,,96000,
    // because the bit rate and the channels are unknown.
    ligne("csv") << QStringList{"--format", "csv", "--cd", "Album A", "--tri", "taille"}
                 << entete +
                        "\"Virgule, et \"\"guillemets\"\"\",\"D:\\Album\\a, \"\"b\"\".mp3\","
                        "\"@CD@/Album/a, \"\"b\"\".mp3\",1000,Album A,MP3,183456,192,44100,2\r\n"
                        "Été à l'ombre – Œuvre ½,D:\\Été\\œuvre.flac,@CD@/Été/œuvre.flac,2000,Album A,FLAC,"
                        "240000,,96000,\r\n";
    // CSV in capitals is accepted as well. The song lies on C:, which has no folder, so two commas
    // meet after its path; the four commas at the end are its four unknown properties.
    ligne("csv, unknown values and no native path")
        << QStringList{"--format", "CSV", "--formats", "OGG", "--tri", "taille", "--chercher", "sans"}
        << entete + "Sans propriétés,C:\\Musique\\sans.ogg,,3000,Disque B,OGG,,,,\r\n";
    // The header is printed even without rows, so a reader still learns the columns.
    ligne("csv, empty") << QStringList{"--format", "csv", "--chercher", "introuvable"} << entete;
    // By size, 500 comes before 3000. The tab and U+2028 are escaped, but accents stay as they
    // are. The first song has a side row of nulls and the second has none, and both show the same
    // four nulls.
    ligne("json") << QStringList{"--format", "json", "--formats", "OGG", "--tri", "taille"}
                  << QByteArray(
                         "[\n{\"titre\":\"Tab\\tet séparateur\\u2028fin \\\\ barre\",\"chemin\":\"D:\\\\x.ogg\","
                         "\"chemin natif\":\"@CD@/x.ogg\",\"taille\":500,\"cd\":\"Disque B\",\"type\":\"OGG\","
                         "\"durée ms\":null,\"débit\":null,\"fréquence\":null,\"canaux\":null},\n"
                         "{\"titre\":\"Sans propriétés\",\"chemin\":\"C:\\\\Musique\\\\sans.ogg\","
                         "\"chemin natif\":null,\"taille\":3000,\"cd\":\"Disque B\",\"type\":\"OGG\","
                         "\"durée ms\":null,\"débit\":null,\"fréquence\":null,\"canaux\":null}\n]\n");
    ligne("json, quotes") << QStringList{"--format", "json", "--chercher", "guillemets"}
                          << QByteArray(
                                 "[\n{\"titre\":\"Virgule, et \\\"guillemets\\\"\",\"chemin\":\"D:\\\\Album\\\\a, "
                                 "\\\"b\\\".mp3\",\"chemin natif\":\"@CD@/Album/a, \\\"b\\\".mp3\","
                                 "\"taille\":1000,\"cd\":\"Album A\",\"type\":\"MP3\",\"durée ms\":183456,"
                                 "\"débit\":192,\"fréquence\":44100,\"canaux\":2}\n]\n");
    // Without rows the brackets close on the same line, unlike the filled array, which puts its
    // brackets on lines of their own.
    ligne("json, empty") << QStringList{"--format", "json", "--chercher", "introuvable"} << QByteArray("[]\n");
    // Seconds rounded, -1 when unknown; the row on C:, which has no folder, left out.
    ligne("m3u8") << QStringList{"--format", "m3u8"}
                  << QByteArray(
                         "#EXTM3U\r\n#EXTINF:1,Disque dur; point-virgule\r\n@DUR@/Musique/dur.wav\r\n"
                         "#EXTINF:240,Été à l'ombre – Œuvre ½\r\n@CD@/Été/œuvre.flac\r\n"
                         "#EXTINF:-1,Tab\tet séparateur\u2028fin \\ barre\r\n@CD@/x.ogg\r\n"
                         "#EXTINF:183,Virgule, et \"guillemets\"\r\n@CD@/Album/a, \"b\".mp3\r\n");
    ligne("m3u8, empty") << QStringList{"--format", "m3u8", "--chercher", "introuvable"} << QByteArray("#EXTM3U\r\n");
    // Three songs belong to Disque B. The one on the disc has no folder now and the one on C:
    // never had, so only the file on E: is left.
    QTest::newRow("m3u8, no disc in the CD-ROM drive")
        << false << QStringList{"--format", "m3u8", "--cd", "disque b", "--tri", "taille", "--formats", "OGG,WAV"}
        << QByteArray("#EXTM3U\r\n#EXTINF:1,Disque dur; point-virgule\r\n@DUR@/Musique/dur.wav\r\n");
  }
  void octets() {
    QFETCH(bool, disque);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, sortie);
    EcrireLecteurs({QChar('D'), disque});
    // Qt Test builds the rows before init makes their folder, so they carry marks in place of
    // paths not yet known. These are exchanged here for the folders of D: and E:.
    sortie.replace("@CD@", QDir::cleanPath(dossier->Chemin() + "lecteur_D").toUtf8());
    sortie.replace("@DUR@", QDir::cleanPath(dossier->Chemin() + "lecteur_E").toUtf8());
    const ExecutionCli execution = Lancer(dossier->Chemin(), arguments);
    QCOMPARE(execution.Erreurs, QString());
    QCOMPARE(execution.Code, 0);
    QCOMPARE(execution.Sortie, sortie);
  }

  // --chemin and --nomcd shape the texte lines only.
  void cheminEtNomCdLaissentLesFormats() {
    dossier->EcrireLecteurs({dossier->LecteurDansDossier('D', "cdrom")});
    for (const char* format : {"csv", "json", "m3u8"}) {
      const ExecutionCli seul = Lancer(dossier->Chemin(), {"--format", format});
      // One option comes before the format and the other after it, so neither place may change the
      // output.
      const ExecutionCli avec = Lancer(dossier->Chemin(), {"--chemin", "--format", format, "--nomcd"});
      QCOMPARE(seul.Code, 0);
      QCOMPARE(avec.Code, 0);
      // Two empty outputs would be equal too, and the comparison below would prove nothing.
      QVERIFY(!seul.Sortie.isEmpty());
      QCOMPARE(avec.Sortie, seul.Sortie);
    }
    // texte is today's output, named or not.
    QCOMPARE(Lancer(dossier->Chemin(), {"--format", "texte", "--chemin"}).Sortie,
             Lancer(dossier->Chemin(), {"--chemin"}).Sortie);
  }

  // A catalogue opened read only may lack the side table: every property is then unknown.
  void sansTableDesProprietes() {
    {
      // The inner block closes this connection before the command opens the same catalogue.
      BaseSqlite base(dossier->Fichier(NomFichierCatalogue));
      base.Executer("DROP TABLE ProprietesAudio");
    }
    dossier->EcrireLecteurs({dossier->LecteurDansDossier('D', "cdrom")});
    const ExecutionCli execution = Lancer(dossier->Chemin(), {"--format", "csv", "--chercher", "guillemets"});
    QCOMPARE(execution.Erreurs, QString());
    QCOMPARE(execution.Code, 0);
    // The search leaves a single song, so the end of the output is the end of its row: size, CD
    // and type, then four empty fields.
    QVERIFY2(execution.Sortie.endsWith(",1000,Album A,MP3,,,,\r\n"), execution.Sortie.constData());
  }

  // Bytes another tool stored that are not UTF-8 come out as U+FFFD: the file stays UTF-8.
  void texteQuiNEstPasUtf8() {
    {
      BaseSqlite base(dossier->Fichier(NomFichierCatalogue));
      // FF can never occur in UTF-8. The cast stores the three bytes as text without checking
      // them, so the command meets a title it cannot decode.
      base.Executer("UPDATE Listdonnees SET Nom = CAST(X'41FF42' AS TEXT) WHERE Fichier = '[CD]\\x.ogg'");
    }
    dossier->EcrireLecteurs({dossier->LecteurDansDossier('D', "cdrom")});
    // EF BF BD is U+FFFD in UTF-8. The literal is cut in two because B is a hexadecimal digit and
    // would otherwise be read as part of the last escape.
    const QByteArray remplace = "A\xEF\xBF\xBD" "B";
    for (const char* format : {"csv", "json", "m3u8"}) {
      // Sorting by size keeps the order of the rows free of the damaged title.
      const ExecutionCli execution = Lancer(dossier->Chemin(), {"--format", format, "--tri", "taille"});
      QCOMPARE(execution.Code, 0);
      QVERIFY2(execution.Sortie.isValidUtf8(), format);
      QVERIFY2(execution.Sortie.contains(remplace), format);
    }
  }

  void formatInconnu_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown") << QStringList{"--format", "xml"} << "Format inconnu : xml (texte, csv, json ou m3u8)\n";
    // An empty text counts as a value given: it is refused as an unknown format, and the message
    // shows nothing between its two spaces. Only an option with no argument after it is reported
    // as missing its value.
    QTest::newRow("empty") << QStringList{"--format", ""} << "Format inconnu :  (texte, csv, json ou m3u8)\n";
    QTest::newRow("missing") << QStringList{"--format"} << "Valeur manquante pour l'option --format\n";
  }
  void formatInconnu() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const ExecutionCli execution = Lancer(dossier->Chemin(), arguments);
    // Code 2 marks a badly written command, and nothing may reach the standard output.
    QCOMPARE(execution.Code, 2);
    QCOMPARE(execution.Erreurs, message);
    QCOMPARE(execution.Sortie, QByteArray());
  }

  // mpv plays every file of the playlist: two short WAV files made now, one in a folder whose
  // name holds a comma and an accent; the row on a drive with no folder is left out.
  void mpvJoueLaListe() {
    const QString mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));
    if (mpv.isEmpty()) QSKIP("mpv is not installed");
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    // Without mpv the test is skipped, but where mpv is present a missing ffmpeg makes it fail.
    QVERIFY2(!ffmpeg.isEmpty(), "ffmpeg is needed to make the sound files");
    const QString ligneCD = dossier->LecteurDansDossier('D', "cdrom");
    const QString cd = ligneCD.section(' ', 2);
    dossier->EcrireLecteurs({ligneCD});
    QVERIFY(QDir().mkpath(cd + "/Été, suite"));
    for (const QString& fichier : {cd + "/un.wav", cd + "/Été, suite/deux.wav"}) {
      QProcess fabrique;
      // Makes a sine tone of 0.3 seconds, so that playing both files in real time stays short.
      fabrique.start(ffmpeg, {"-v", "error", "-f", "lavfi", "-i", "sine=duration=0.3", fichier});
      QVERIFY(fabrique.waitForFinished(60000));
      QCOMPARE(fabrique.exitCode(), 0);
    }
    // A second program folder with its own catalogue, because init has already filled the first
    // with songs that have no sound file. It shares the drive line, so its D: is the folder where
    // the WAV files were just made.
    DossierProgramme autre;
    autre.EcrireLecteurs({ligneCD});
    RemplirCatalogue(autre.Fichier(NomFichierCatalogue),
                     Morceaux({{"Deux", "[CD]\\Été, suite\\deux.wav", 100, "Sons", "WAV"},
                               {"Un", "[CD]\\un.wav", 100, "Sons", "WAV"},
                               {"Ailleurs", "C:\\ailleurs.wav", 100, "Sons", "WAV"}}));
    // By path the song on C: would come first, but it is left out. Été, suite then comes before
    // un.wav, so deux.wav must be played first.
    const ExecutionCli execution = Lancer(autre.Chemin(), {"--format", "m3u8", "--tri", "chemin"});
    QCOMPARE(execution.Code, 0);
    const QString liste = autre.CreerFichier("liste.m3u8", execution.Sortie);
    QProcess lecture;
    // --quiet rather than --really-quiet, which silences the playing message too.
    lecture.start(mpv,
                  {"--no-config", "--ao=null", "--vo=null", "--quiet", "--term-playing-msg=JOUE ${filename}", liste});
    QVERIFY(lecture.waitForFinished(60000));
    QCOMPARE(lecture.exitStatus(), QProcess::NormalExit);
    QCOMPARE(lecture.exitCode(), 0);
    QStringList joues;
    // mpv prints other lines as well, so only those with the prefix are kept. mid(5) cuts the four
    // letters and the space, and trimmed removes what may remain at the end of the line.
    for (const QString& ligne : QString::fromUtf8(lecture.readAllStandardOutput()).split('\n'))
      if (ligne.startsWith(QLatin1String("JOUE "))) joues << ligne.mid(5).trimmed();
    // mpv's filename property leaves out the folder, hence the bare names. Comparing the whole
    // list shows that both files were opened, once each and in playlist order.
    QCOMPARE(joues, (QStringList{"deux.wav", "un.wav"}));
  }
};

QTEST_GUILESS_MAIN(TestListerFormats)
#include "test_lister_formats.moc"
