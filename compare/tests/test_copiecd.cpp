/*
 * Runs CopierCD against real folders mapped as drives D: and E:, then checks the questions asked,
 * the progress shown, the lines reported and the exact tree left on disk. A copying case builds a
 * Banc, writes tracks with Piste, sets the counts with Cocher, queues answers in a scripted user
 * and starts the copy. Answers are used up in the order queued, so a queue must match the
 * questions one for one. Hooks on the user change the disk in the middle of a copy. A few table
 * cases check the path and name functions without any disk.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

#include "compare/copiecd.h"
#include "core/demarrage.h"
#include "core/formatertaille.h"
#include "platform/lecteurs/fichiers.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/montage.h"
#include "testsupport/nomslimite.h"
#include "testsupport/copienative.h"
#include "testsupport/utilisateurscripte.h"

namespace {

// The scripted user, with a moment to change the disk just before an answer.
class UtilisateurCopie : public UtilisateurScripte {
 public:
  // Receives the error text while the copy waits on the question, so a test can inspect the disk
  // or repair it before Retry is answered.
  std::function<void(const QString& texte)> AvantErreur;
  std::function<void(const QString& ancien, const QString& propose)> AvantNomExistant;

  // The hook runs before the base class answers, so a repair made there is in place when the copy
  // tries again. The test for an empty hook is needed because calling an empty std::function
  // throws.
  bool ErreurReessayer(const QString& texte, const QString& titre) override {
    if (AvantErreur) AvantErreur(texte);
    return UtilisateurScripte::ErreurReessayer(texte, titre);
  }
  // Same order as for errors: the disk may change after the name was offered and before the copy
  // hears the answer.
  ReponseNomExistant NomExistant(const QString& ancien, const QString& propose) override {
    if (AvantNomExistant) AvantNomExistant(ancien, propose);
    return UtilisateurScripte::NomExistant(ancien, propose);
  }
};

// The lines the command prints, from the copy's own account of each track.
class ReceveurLignes : public ReceveurCopie {
 public:
  // Kept in call order, which lets tests check the order in which tracks were handled as well as
  // their destinations.
  QStringList Lignes;
  // The tab parts the source path from the outcome, as in "D:\x.mp3", tab, "copied to
  // E:\Musique\x.mp3". clashesAreRenamedAsAnswered splits on it, so the wording here and there
  // must change together.
  void MorceauCopie(const MorceauAnalyse& morceau, const QString& destination) override {
    Lignes << morceau.Chemin + "\tcopied to " + destination;
  }
  // Has no "copied to" part, so a reader that splits on those words gets an empty destination for
  // a skipped track.
  void MorceauSaute(const MorceauAnalyse& morceau) override { Lignes << morceau.Chemin + "\tskipped: exists"; }
};

// "renommer", "renommer:<name>", "tous", "tous:<name>", "sauter", "arreter".
Utilisateur::ReponseNomExistant Reponse(const QString& texte) {
  using Choix = Utilisateur::ChoixNomExistant;
  // Without a colon the whole text is the word, so "tous" and "tous:nom" both give "tous".
  const QString sorte = texte.section(':', 0, 0);
  Utilisateur::ReponseNomExistant reponse;
  // Any word not listed ends up as Renommer, so a misspelt answer in a table behaves as a plain
  // rename instead of failing.
  reponse.Choix = sorte == "tous" ? Choix::RenommerTous
                  : sorte == "sauter" ? Choix::Sauter
                  : sorte == "arreter" ? Choix::Arreter
                                       : Choix::Renommer;
  // Takes everything after the first colon, later colons and spaces included: "renommer:  mon
  // nom.mp3 " passes the name with its spaces, leaving the trimming to the copy. With no colon,
  // Nom stays as constructed and the tests expect the offered name to be used.
  if (texte.contains(':')) reponse.Nom = texte.section(':', 1);
  return reponse;
}

// Every file and link below a folder, "relative/path = what it holds", sorted; a small file
// shows its bytes, a large one its fingerprint.
QStringList Arbre(const QString& dossier) {
  // Folders leave no line of their own, so an empty result means no file or link, not an empty
  // disk. A test that cares about a folder has to check it separately.
  QStringList lignes;
  // Hidden brings in names that start with a dot and System brings in broken links, which Qt
  // otherwise leaves out. Linked folders are not entered, as FollowSymlinks is not given.
  QDirIterator entrees(dossier, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
  while (entrees.hasNext()) {
    const QString chemin = entrees.next();
    const QFileInfo info = entrees.fileInfo();
    const QString relatif = QDir(dossier).relativeFilePath(chemin);
    // The link test must come first, since isDir, size and reading all follow a link to its
    // target. Up to and including 64 bytes the content is shown as text; from 65 bytes on, the
    // first 16 hex digits of the fingerprint stand for it.
    if (info.isSymLink()) lignes << relatif + " -> " + info.symLinkTarget();
    else if (info.isDir()) continue;
    else if (info.size() <= 64) lignes << relatif + " = " + QString::fromUtf8(Contenu(chemin));
    else lignes << relatif + " = #" + QString::fromLatin1(Empreinte(chemin).toHex().left(16));
  }
  // The file system lists entries in no fixed order. Sorting goes by character code, so a space
  // comes before a dot: "Musique/x 2.mp3" precedes "Musique/x.mp3", and expected lists must be
  // written that way.
  lignes.sort();
  return lignes;
}

// Looks for the mark anywhere in the lines of Arbre, which lists hidden names too, so a leftover
// is found in any sub-folder.
bool ResteUnPartiel(const QString& dossier) {
  const QStringList lignes = Arbre(dossier);
  return std::any_of(lignes.begin(), lignes.end(), [](const QString& ligne) { return ligne.contains(MarquePartiel); });
}

// A source drive D: (a CD-ROM drive) and a destination drive E:, as mapped folders.
struct Banc {
  // Must stay the first member: Source and Disque are initialised from it in declaration order,
  // and it is destroyed after everything declared below it.
  DossierProgramme dossier;
  // Tests may point this at another folder, but must then call EcrireLecteurs, because the drive
  // table still names the old one.
  QString Source = dossier.CreerDossier("cd");
  QString Disque = dossier.CreerDossier("disque");
  // Shared by the test and the running copy: hooks set Abandon here to cancel, and tests read back
  // what the copy left in it.
  Etat etat;

  // The drive table is written before the drive service is created on the same program folder, so
  // the service finds D: and E: whenever it reads it.
  Banc() {
    EcrireLecteurs(Source);
    etat.CheminAppli = dossier.Chemin();
    etat.Fso = std::make_unique<ServiceLecteurs>(etat.CheminAppli);
    etat.DossierDestination = "E:\\Musique";
    // A fixed text unrelated to the bytes written. The summary is expected to quote it as the size
    // of all tracks found, which shows that this figure is taken from the state.
    etat.TextesTaille[0] = "12 Ko";
    // The destination was chosen in a tree of existing folders.
    QDir().mkpath(Musique());
  }
  // The source folder is a parameter so that D: can be mapped elsewhere while a copy is waiting on
  // an error; E: stays where it is.
  void EcrireLecteurs(const QString& source) const {
    dossier.EcrireLecteurs({"D: cdrom " + source, "E: fixe " + Disque});
  }
  // A track of the source drive ("Album\\a.mp3"); its bytes name it unless given.
  MorceauAnalyse Piste(const QString& relatif, const QByteArray& contenu = {}) const {
    // Returns the track as an analysis would describe it, after writing the file that backs it:
    // "Album\a.mp3" becomes the path "D:\Album\a.mp3" and the file Album/a.mp3 below Source.
    const QString chemin = "D:\\" + relatif;
    // isNull and not isEmpty: a caller can pass a non-null empty array to get a file of zero
    // bytes, while leaving the argument out gives the path as content. That default lets a test
    // tell from a copy's bytes which track it came from.
    const QByteArray octets = contenu.isNull() ? chemin.toUtf8() : contenu;
    EcrireFichier(Source + "/" + QString(relatif).replace('\\', '/'), octets);
    // The size is that of the bytes just written, so the total in Cocher agrees with what the copy
    // will really read.
    return {"Titre de " + relatif, chemin, octets.size()};
  }
  // The counts the check list would hold with these tracks ticked among `trouves`.
  void Cocher(const QList<MorceauAnalyse>& coches, qint64 trouves) {
    // Ticked and found are separate numbers because the summary reports both, as in 2 tracks
    // copied out of 5 found.
    etat.NbSelectionnes = coches.size();
    etat.NbMorceaux = trouves;
    // Starts from zero so that a second call replaces the total instead of adding to it.
    etat.TailleSelection = 0;
    for (const MorceauAnalyse& morceau : coches) etat.TailleSelection += morceau.Taille;
  }
  // The native path behind "E:\Musique", for looking at the result without going through the drive
  // mapping.
  QString Musique() const { return Disque + "/Musique"; }
};

}  // namespace

// Qt Test runs the private slots in order; a slot ending in _data fills the table that the slot of
// the same name goes through row by row. Each copying slot builds a new Banc, so rows share no
// files or state. Environment variables are shared by the whole process and have to be put back by
// the slot that sets them.
class TestCopieCD : public QObject {
  Q_OBJECT

 private slots:
  void destinationFollowsTheSourceTree_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("dossierDestination");
    QTest::addColumn<bool>("sansRepertoires");
    QTest::addColumn<QString>("dossier");
    // The folders to make, outermost first, each one inside the one before it. The chosen
    // destination is not among them, since it is expected to exist.
    QTest::addColumn<QStringList>("dossiers");
    QTest::addColumn<QString>("nom");
    // The drive is dropped from the source and the rest is hung below the destination: Album, then
    // Album\CD1, two folders to make in that order.
    QTest::newRow("the tree below the folder") << "D:\\Album\\CD1\\piste.mp3" << "E:\\Musique" << false
                                               << "E:\\Musique\\Album\\CD1"
                                               << QStringList{"E:\\Musique\\Album", "E:\\Musique\\Album\\CD1"}
                                               << "piste.mp3";
    QTest::newRow("files only") << "D:\\Album\\CD1\\piste.mp3" << "E:\\Musique" << true << "E:\\Musique"
                                << QStringList{} << "piste.mp3";
    QTest::newRow("a file at the source's root makes no folder")
        << "D:\\x.mp3" << "E:\\Musique" << false << "E:\\Musique" << QStringList{} << "x.mp3";
    // "E:\" already ends in its separator, so the result must be "E:\Album" and not "E:\\Album".
    QTest::newRow("a drive root gets no second backslash")
        << "D:\\Album\\x.mp3" << "E:\\" << false << "E:\\Album" << QStringList{"E:\\Album"} << "x.mp3";
    QTest::newRow("files only into a drive root") << "D:\\Album\\x.mp3" << "E:\\" << true << "E:\\" << QStringList{}
                                                  << "x.mp3";
    QTest::newRow("a root file into a drive root") << "D:\\x.mp3" << "E:\\" << false << "E:\\" << QStringList{}
                                                   << "x.mp3";
  }
  void destinationFollowsTheSourceTree() {
    QFETCH(QString, source);
    QFETCH(QString, dossierDestination);
    QFETCH(bool, sansRepertoires);
    QFETCH(QString, dossier);
    QFETCH(QStringList, dossiers);
    QFETCH(QString, nom);
    const DestinationMorceau destination = DestinationCopie(source, dossierDestination, sansRepertoires);
    QCOMPARE(destination.Dossier, dossier);
    QCOMPARE(destination.Dossiers, dossiers);
    QCOMPARE(destination.Nom, nom);
    // The separator is added when the folder lacks one: "E:\Musique" and "x.mp3" need it, "E:\"
    // does not.
    QCOMPARE(JoindreChemin(destination.Dossier, destination.Nom), dossier + (dossier.endsWith('\\') ? "" : "\\") + nom);
  }

  void aTakenNameIsOfferedWithTwo_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<int>("longueurMax");
    QTest::addColumn<QString>("propose");
    // With " 2.mp3", which takes 6 bytes, this makes exactly 255, the length limit used in most
    // rows.
    const QString a249(249, 'a');
    const QString accent = QString::fromUtf8("e\xcc\x81");  // e and a combining acute: 3 bytes
    const QString emoji = QString::fromUtf8("\xf0\x9f\x8e\xb5");  // 4 bytes, two UTF-16 units
    QTest::newRow("before the dot") << "piste.mp3" << 255 << "piste 2.mp3";
    // While there is room, the number is added to the whole stem and an existing 2 is not counted
    // up, so the result is "2 2" and not "3".
    QTest::newRow("a second clash") << "piste 2.mp3" << 255 << "piste 2 2.mp3";
    QTest::newRow("before the last dot only") << "a.b.mp3" << 255 << "a.b 2.mp3";
    QTest::newRow("no dot: at the end") << "piste" << 255 << "piste 2";
    // The only dot is the first character, so the stem is empty and the number goes in front of
    // the extension.
    QTest::newRow("a name that is all extension") << ".mp3" << 255 << " 2.mp3";
    QTest::newRow("253 bytes: \" 2\" still fits") << a249 + ".mp3" << 255 << a249 + " 2.mp3";
    // 250 + 4 is 254 bytes, and " 2" would make 256, so one letter goes and the result is 249 + 6
    // = 255.
    QTest::newRow("254 bytes: cut by one") << QString(250, 'a') + ".mp3" << 255 << a249 + " 2.mp3";
    QTest::newRow("255 bytes: cut by two") << QString(251, 'a') + ".mp3" << 255 << a249 + " 2.mp3";
    // Adding another " 2" would give 257 bytes. At the limit the existing number is raised
    // instead, so repeated clashes move on to new names.
    QTest::newRow("numbered at the limit: the next number") << a249 + " 2.mp3" << 255 << a249 + " 3.mp3";
    // " 10.mp3" is 7 bytes where " 9.mp3" was 6, so the stem shrinks to 248 letters to stay at
    // 255.
    QTest::newRow("a longer number cuts one more") << a249 + " 9.mp3" << 255 << QString(248, 'a') + " 10.mp3";
    // The limit counts UTF-8 bytes: 125 x 2 + 1 + 4 = 255. Dropping the "a" still leaves 250 + 6 =
    // 256, so a whole two-byte letter goes as well, giving 248 + 6 = 254.
    QTest::newRow("two-byte letters cut whole")
        << QString(125, QChar(0xE9)) + "a.mp3" << 255 << QString(124, QChar(0xE9)) + " 2.mp3";
    // 2 + 83 x 3 + 4 = 255. Cutting just the two bytes of the last accent would fit exactly but
    // turn the letter into a bare "e", so letter and accent go together, leaving 254 bytes.
    QTest::newRow("an accent stays on its letter") << "ab" + accent.repeated(83) + ".mp3" << 255
                                                   << "ab" + accent.repeated(82) + " 2.mp3";
    // Cutting between the two UTF-16 units would leave half a character. Removing the whole one
    // gives 1 + 62 x 4 + 6 = 255 bytes.
    QTest::newRow("a character of two UTF-16 units") << "a" + emoji.repeated(63) + ".mp3" << 255
                                                     << "a" + emoji.repeated(62) + " 2.mp3";
    // "piste 2.flac" would be 12 bytes against a limit of 11, so the stem loses one letter and the
    // extension is kept whole.
    QTest::newRow("a smaller limit") << "piste.flac" << 11 << "pist 2.flac";
    // The extension with its dot is 10 bytes, already over the limit of 8. The name is then cut as
    // if it had no extension: 6 bytes of it, then " 2".
    QTest::newRow("an extension that leaves no room") << "x.extension" << 8 << "x.exte 2";
  }
  void aTakenNameIsOfferedWithTwo() {
    QFETCH(QString, nom);
    QFETCH(int, longueurMax);
    QFETCH(QString, propose);
    QCOMPARE(NomPropose(nom, longueurMax), propose);
    // Holds the table itself to the limit, measured in bytes, so a wrongly counted expected name
    // is noticed.
    QVERIFY(OctetsNom(propose) <= longueurMax);
  }

  void onlyAPlainNameStaysInItsFolder_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<bool>("simple");
    QTest::newRow("a plain name") << "piste 2.mp3" << true;
    QTest::newRow("accents") << "Été à Paris.mp3" << true;
    QTest::newRow("no dot") << "piste" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("this folder") << "." << false;
    QTest::newRow("the folder above") << ".." << false;
    QTest::newRow("up a folder") << "..\\x.mp3" << false;
    QTest::newRow("a sub-folder") << "a/b.mp3" << false;
    QTest::newRow("a drive") << "C:x.mp3" << false;
    // One row for each of the six characters that Windows refuses in file names; the first is
    // labelled "a *" and tries "a*b.mp3".
    for (const char c : QByteArray("*?<>|\"")) QTest::addRow("a %c", c) << QString("a%1b.mp3").arg(c) << false;
    QTest::newRow("a line break") << "a\nb.mp3" << false;
    // A tab inside a name would also break up the tab-separated lines that ReceveurLignes builds.
    QTest::newRow("a tab") << "a\tb.mp3" << false;
  }
  void onlyAPlainNameStaysInItsFolder() {
    QFETCH(QString, nom);
    QFETCH(bool, simple);
    QCOMPARE(NomFichierSimple(nom), simple);
  }

  void clashesAreRenamedAsAnswered_data() {
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QStringList>("existants");
    QTest::addColumn<bool>("sansRepertoires");
    QTest::addColumn<QStringList>("reponses");
    // The questions expected, in order, each as "taken name -> offered name".
    QTest::addColumn<QStringList>("vus");
    QTest::addColumn<QStringList>("arbre");
    // The outcome travels as an int, so the table needs no meta type for the enum; the slot casts
    // the result the same way.
    QTest::addColumn<int>("fin");
    const int terminee = int(FinCopie::Terminee);
    // Without the source tree both tracks head for E:\Musique\x.mp3. The first takes the name with
    // no question; the second meets the file the copy itself has just made.
    QTest::newRow("two tracks of one name into one folder")
        << QStringList{"A\\x.mp3", "B\\x.mp3"} << QStringList{} << true << QStringList{"renommer"}
        << QStringList{"x.mp3 -> x 2.mp3"}
        << QStringList{"Musique/x 2.mp3 = D:\\B\\x.mp3", "Musique/x.mp3 = D:\\A\\x.mp3"} << terminee;
    // One queued answer covers three clashes: a.mp3 is asked, then b.mp3 and c.mp3 take their
    // offered names silently.
    QTest::newRow("rename all: later clashes silently")
        << QStringList{"a.mp3", "b.mp3", "c.mp3"} << QStringList{"a.mp3", "b.mp3", "c.mp3"} << true
        << QStringList{"tous"} << QStringList{"a.mp3 -> a 2.mp3"}
        << QStringList{"Musique/a 2.mp3 = D:\\a.mp3", "Musique/a.mp3 = ancien", "Musique/b 2.mp3 = D:\\b.mp3",
                       "Musique/b.mp3 = ancien", "Musique/c 2.mp3 = D:\\c.mp3", "Musique/c.mp3 = ancien"}
        << terminee;
    // The offer is made without regard to whether it is free. Accepting "x 2.mp3" leads to a
    // second question that starts from that name, hence "x 2 2.mp3".
    QTest::newRow("a proposal taken too is asked again")
        << QStringList{"x.mp3"} << QStringList{"x.mp3", "x 2.mp3"} << true << QStringList{"renommer", "renommer"}
        << QStringList{"x.mp3 -> x 2.mp3", "x 2.mp3 -> x 2 2.mp3"}
        << QStringList{"Musique/x 2 2.mp3 = D:\\x.mp3", "Musique/x 2.mp3 = ancien", "Musique/x.mp3 = ancien"}
        << terminee;
    // Same disk as the row before, but "rename all" also goes past the taken proposal, so a single
    // question is seen.
    QTest::newRow("rename all: a taken proposal gets name 2 2")
        << QStringList{"x.mp3"} << QStringList{"x.mp3", "x 2.mp3"} << true << QStringList{"tous"}
        << QStringList{"x.mp3 -> x 2.mp3"}
        << QStringList{"Musique/x 2 2.mp3 = D:\\x.mp3", "Musique/x 2.mp3 = ancien", "Musique/x.mp3 = ancien"}
        << terminee;
    QTest::newRow("the user's own name, trimmed")
        << QStringList{"x.mp3"} << QStringList{"x.mp3"} << true << QStringList{"renommer:  mon nom.mp3 "}
        << QStringList{"x.mp3 -> x 2.mp3"} << QStringList{"Musique/mon nom.mp3 = D:\\x.mp3", "Musique/x.mp3 = ancien"}
        << terminee;
    // The next question is about the name the user typed, not the track's own name, so the new
    // offer is built from "sans point".
    QTest::newRow("a taken name without a dot")
        << QStringList{"x.mp3"} << QStringList{"x.mp3", "sans point"} << true
        << QStringList{"renommer:sans point", "renommer"} << QStringList{"x.mp3 -> x 2.mp3", "sans point -> sans point 2"}
        << QStringList{"Musique/sans point 2 = D:\\x.mp3", "Musique/sans point = ancien", "Musique/x.mp3 = ancien"}
        << terminee;
    // Each of the four refused names brings back the same question unchanged, and the fifth answer
    // is accepted, which makes five equal questions. The blank one is refused because nothing is
    // left after trimming.
    QTest::newRow("names that leave the folder are asked again")
        << QStringList{"x.mp3"} << QStringList{"x.mp3"} << true
        << QStringList{"renommer:..\\x.mp3", "renommer:a/b.mp3", "renommer:..", "renommer:   ", "renommer:bon.mp3"}
        << QStringList(5, QStringLiteral("x.mp3 -> x 2.mp3")) << QStringList{"Musique/bon.mp3 = D:\\x.mp3", "Musique/x.mp3 = ancien"}
        << terminee;
    QTest::newRow("a skipped track is left out")
        << QStringList{"x.mp3", "y.mp3"} << QStringList{"x.mp3"} << true << QStringList{"sauter"}
        << QStringList{"x.mp3 -> x 2.mp3"} << QStringList{"Musique/x.mp3 = ancien", "Musique/y.mp3 = D:\\y.mp3"}
        << terminee;
    // y.mp3 would have had no clash, yet it must not appear: the stop ends the run before it. The
    // outcome is Arretee, kept apart from the Abandonnee that cancelling or giving up on an error
    // yields.
    QTest::newRow("a stop ends the copy")
        << QStringList{"x.mp3", "y.mp3"} << QStringList{"x.mp3"} << true << QStringList{"arreter"}
        << QStringList{"x.mp3 -> x 2.mp3"} << QStringList{"Musique/x.mp3 = ancien"} << int(FinCopie::Arretee);
    // A\x.mp3 meets an existing file, while B\x.mp3 lands in another folder and raises no
    // question.
    QTest::newRow("with the tree only the same folder clashes")
        << QStringList{"A\\x.mp3", "B\\x.mp3"} << QStringList{"A/x.mp3"} << false << QStringList{"renommer"}
        << QStringList{"x.mp3 -> x 2.mp3"}
        << QStringList{"Musique/A/x 2.mp3 = D:\\A\\x.mp3", "Musique/A/x.mp3 = ancien", "Musique/B/x.mp3 = D:\\B\\x.mp3"}
        << terminee;
  }
  void clashesAreRenamedAsAnswered() {
    QFETCH(QStringList, sources);
    QFETCH(QStringList, existants);
    QFETCH(bool, sansRepertoires);
    QFETCH(QStringList, reponses);
    QFETCH(QStringList, vus);
    QFETCH(QStringList, arbre);
    QFETCH(int, fin);
    Banc banc;
    QList<MorceauAnalyse> coches;
    for (const QString& source : sources) coches << banc.Piste(source);
    // The old files hold "ancien", unlike any track's bytes, so an overwritten file would show in
    // the tree.
    for (const QString& existant : existants) EcrireFichier(banc.Musique() + "/" + existant, "ancien");
    QDir().mkpath(banc.Musique());
    banc.etat.SansRepertoires = sansRepertoires ? 1 : 0;
    banc.Cocher(coches, coches.size());
    UtilisateurScripte utilisateur;
    for (const QString& reponse : reponses) utilisateur.NomsExistants << Reponse(reponse);
    ReceveurLignes receveur;
    const ResultatCopieCD resultat = CopierCD(banc.etat, utilisateur, coches, &receveur);
    QCOMPARE(int(resultat.Fin), fin);
    QCOMPARE(utilisateur.NomsExistantsVus, vus);
    // An answer left in the queue means that an expected question was not asked.
    QVERIFY(utilisateur.NomsExistants.isEmpty());
    QCOMPARE(Arbre(banc.Disque), arbre);
    // The copy writes into sub-folders but must leave the user's chosen destination as it was.
    QCOMPARE(banc.etat.DossierDestination, QString("E:\\Musique"));
    // The summary is filled exactly when the copy finished; a stopped one returns it empty.
    QCOMPARE(resultat.Resume.isEmpty(), resultat.Fin != FinCopie::Terminee);
    // One line a track reached, naming where it went.
    for (const QString& ligne : receveur.Lignes) {
      // Everything after the marker is the destination; a skipped track has no marker and gives an
      // empty string.
      const QString destination = ligne.section("\tcopied to ", 1);
      if (destination.isEmpty()) continue;
      // Dropping the three characters of "E:\" turns "E:\Musique\A\x 2.mp3" into the path
      // Musique/A/x 2.mp3 below the mapped folder.
      const QString natif = banc.Disque + "/" + destination.mid(3).replace('\\', '/');
      // Piste wrote each track's own path as its content, so the first field of the line must
      // equal the bytes at the reported destination.
      QCOMPARE(Contenu(natif), ligne.section('\t', 0, 0).toUtf8());
    }
  }

  // The rows supply two stems: debut for the name as it is, coupe for what remains of it once a
  // number has to fit.
  void aTakenNameAtTheLimitGetsAShorterNumberedName_data() { LignesNomsALaLimite(); }
  void aTakenNameAtTheLimitGetsAShorterNumberedName() {
    QFETCH(QString, debut);
    QFETCH(QString, coupe);
    Banc banc;
    const QString nom = debut + ".mp3";
    // Given short bytes of its own, because the default content would be the long path itself,
    // which Arbre would show as a fingerprint instead of text.
    const QList<MorceauAnalyse> coches{banc.Piste(nom, "source")};
    EcrireFichier(banc.Musique() + "/" + nom, "ancien");
    banc.etat.SansRepertoires = 1;
    banc.Cocher(coches, 1);
    // Each copy of the same track into the same folder ends with the next free number.
    QStringList arbre{"Musique/" + nom + " = ancien"};
    // Nothing is reset between the three passes. The second finds 2 taken and ends at 3, the third
    // passes 2 and 3 and ends at 4.
    for (const int numero : {2, 3, 4}) {
      const QString nouveau = coupe + QStringLiteral(" %1.mp3").arg(numero);
      UtilisateurScripte utilisateur;
      utilisateur.NomsExistants << Reponse("tous");
      ReceveurLignes receveur;
      QCOMPARE(CopierCD(banc.etat, utilisateur, coches, &receveur).Fin, FinCopie::Terminee);
      QCOMPARE(utilisateur.Demandes, QStringList{});
      // Each pass asks once, with the same first offer, even when that name is already taken;
      // "rename all" then moves on without asking.
      QCOMPARE(utilisateur.NomsExistantsVus, QStringList{nom + " -> " + coupe + " 2.mp3"});
      QCOMPARE(receveur.Lignes, QStringList{"D:\\" + nom + "\tcopied to E:\\Musique\\" + nouveau});
      arbre << "Musique/" + nouveau + " = source";
      // The new line is appended at the end, so the list is sorted again to compare with the
      // sorted result of Arbre.
      arbre.sort();
      QCOMPARE(Arbre(banc.Disque), arbre);
    }
  }

  void aTypedNameTooLongIsAskedAgain() {
    Banc banc;
    const QList<MorceauAnalyse> coches{banc.Piste("x.mp3")};
    EcrireFichier(banc.Musique() + "/x.mp3", "ancien");
    banc.Cocher(coches, 1);
    UtilisateurScripte utilisateur;
    // 252 + 4 is 256 bytes, one over the limit. A typed name is not shortened for the user as an
    // offered one is; the same question comes back.
    utilisateur.NomsExistants << Reponse("renommer:" + QString(252, 'y') + ".mp3") << Reponse("renommer:court.mp3");
    QCOMPARE(CopierCD(banc.etat, utilisateur, coches).Fin, FinCopie::Terminee);
    QCOMPARE(utilisateur.NomsExistantsVus, QStringList(2, "x.mp3 -> x 2.mp3"));
    QCOMPARE(Arbre(banc.Disque), QStringList({"Musique/court.mp3 = D:\\x.mp3", "Musique/x.mp3 = ancien"}));
  }

  void whatHoldsANameIsLeftAlone_data() {
    QTest::addColumn<QString>("occupant");
    QTest::newRow("a file") << "fichier";
    QTest::newRow("a file nobody may read") << "illisible";
    QTest::newRow("a folder") << "dossier";
    QTest::newRow("a broken link") << "lien casse";
    QTest::newRow("a link to a file elsewhere") << "lien";
  }
  void whatHoldsANameIsLeftAlone() {
    QFETCH(QString, occupant);
    Banc banc;
    // 100000 bytes are well over 64, so the copy appears in Arbre as a fingerprint, the form that
    // is taken out of the list further down.
    const QList<MorceauAnalyse> coches{banc.Piste("x.mp3", OctetsVaries(100000, 7))};
    const QString nom = banc.Musique() + "/x.mp3";
    const QString ailleurs = banc.dossier.CreerDossier("ailleurs");
    QDir().mkpath(banc.Musique());
    if (occupant == "fichier" || occupant == "illisible") EcrireFichier(nom, "ancien");
    // A name counts as taken even when the file behind it cannot be opened by an ordinary user.
    if (occupant == "illisible") QFile::setPermissions(nom, {});
    // The file inside gives the folder a line in Arbre, which would otherwise say nothing about
    // it.
    if (occupant == "dossier") EcrireFichier(nom + "/dedans.mp3", "dedans");
    // Following a broken link reports that nothing exists, so a check that follows it would call
    // the name free, and a write through it could create absent.mp3 in the other folder.
    if (occupant == "lien casse") QFile::link(ailleurs + "/absent.mp3", nom);
    // Here a write through the link would replace cible.mp3 outside the destination, which is why
    // that folder is part of the comparison as well.
    if (occupant == "lien") {
      EcrireFichier(ailleurs + "/cible.mp3", "cible");
      QFile::link(ailleurs + "/cible.mp3", nom);
    }
    const QStringList avant = Arbre(banc.Disque) + Arbre(ailleurs);
    // Compared separately because Arbre shows names and contents but not access rights.
    const QFile::Permissions permissions = QFileInfo(nom).permissions();
    banc.Cocher(coches, 1);
    UtilisateurScripte utilisateur;
    utilisateur.NomsExistants << Reponse("renommer");
    QCOMPARE(CopierCD(banc.etat, utilisateur, coches).Fin, FinCopie::Terminee);
    QCOMPARE(utilisateur.NomsExistantsVus, QStringList{"x.mp3 -> x 2.mp3"});
    QCOMPARE(Empreinte(banc.Musique() + "/x 2.mp3"), Empreinte(banc.Source + "/x.mp3"));
    QStringList apres = Arbre(banc.Disque);
    // Takes out the one line the copy was meant to add, written just as Arbre writes it. What is
    // left must equal the earlier snapshot.
    apres.removeOne("Musique/x 2.mp3 = #" + QString::fromLatin1(Empreinte(banc.Source + "/x.mp3").toHex().left(16)));
    QCOMPARE(apres + Arbre(ailleurs), avant);
    QCOMPARE(QFileInfo(nom).permissions(), permissions);
  }

  void aNameTakenWhileTheUserAnswersIsAskedAgain() {
    Banc banc;
    const QList<MorceauAnalyse> coches{banc.Piste("x.mp3")};
    EcrireFichier(banc.Musique() + "/x.mp3", "ancien");
    banc.Cocher(coches, 1);
    UtilisateurCopie utilisateur;
    // Another program takes the offered name before the answer comes back.
    utilisateur.AvantNomExistant = [&](const QString&, const QString& propose) {
      // Runs for both questions, so "x 2.mp3" and then "x 2 2.mp3" are taken just after being
      // offered. The free-name test keeps the hook from writing over a file already there.
      if (!QFileInfo::exists(banc.Musique() + "/" + propose)) EcrireFichier(banc.Musique() + "/" + propose, "autre");
    };
    // The first answer accepts a name that was free when offered and is taken on return, so the
    // copy must find that out and ask again instead of replacing "autre". The second answer types
    // a name the hook does not touch.
    utilisateur.NomsExistants << Reponse("renommer") << Reponse("renommer:choisi.mp3");
    QCOMPARE(CopierCD(banc.etat, utilisateur, coches).Fin, FinCopie::Terminee);
    QCOMPARE(utilisateur.NomsExistantsVus, (QStringList{"x.mp3 -> x 2.mp3", "x 2.mp3 -> x 2 2.mp3"}));
    QCOMPARE(Arbre(banc.Disque), (QStringList{"Musique/choisi.mp3 = D:\\x.mp3", "Musique/x 2 2.mp3 = autre",
                                              "Musique/x 2.mp3 = autre", "Musique/x.mp3 = ancien"}));
  }

  void theTreeIsMadeBelowTheDestination_data() {
    QTest::addColumn<QString>("dossierDestination");
    QTest::addColumn<QString>("prefixe");
    QTest::newRow("a folder") << "E:\\Musique" << "Musique/";
    QTest::newRow("a drive root") << "E:\\" << "";
  }
  void theTreeIsMadeBelowTheDestination() {
    QFETCH(QString, dossierDestination);
    QFETCH(QString, prefixe);
    Banc banc;
    banc.etat.DossierDestination = dossierDestination;
    QDir().mkpath(banc.Musique());
    // One folder of the tree is there already.
    EcrireFichier(banc.Disque + "/" + prefixe + "Album/deja.txt", "deja");
    // Deliberately not in alphabetical order: the reported lines must follow the order of the
    // ticked list.
    const QList<MorceauAnalyse> coches{banc.Piste("x.mp3"), banc.Piste("Album\\CD1\\piste.mp3"),
                                       banc.Piste("Album\\b.mp3")};
    // Exists on the source but is not in the list given to the copy, so neither the file nor its
    // folder CD2 may appear.
    banc.Piste("Album\\CD2\\pas coche.mp3");
    banc.Cocher(coches, 4);
    UtilisateurScripte utilisateur;
    ReceveurLignes receveur;
    QCOMPARE(CopierCD(banc.etat, utilisateur, coches, &receveur).Fin, FinCopie::Terminee);
    // Makes the start of the reported paths: "E:\Musique" gains a backslash, "E:\" keeps the one
    // it has.
    const QString lecteur = dossierDestination.endsWith('\\') ? dossierDestination : dossierDestination + "\\";
    QCOMPARE(receveur.Lignes, (QStringList{"D:\\x.mp3\tcopied to " + lecteur + "x.mp3",
                                           "D:\\Album\\CD1\\piste.mp3\tcopied to " + lecteur + "Album\\CD1\\piste.mp3",
                                           "D:\\Album\\b.mp3\tcopied to " + lecteur + "Album\\b.mp3"}));
    QCOMPARE(Arbre(banc.Disque), (QStringList{prefixe + "Album/CD1/piste.mp3 = D:\\Album\\CD1\\piste.mp3",
                                              prefixe + "Album/b.mp3 = D:\\Album\\b.mp3",
                                              prefixe + "Album/deja.txt = deja", prefixe + "x.mp3 = D:\\x.mp3"}));
    // Needed beside the tree comparison, since Arbre would not show an empty CD2.
    QVERIFY(!QFileInfo::exists(banc.Disque + "/" + prefixe + "Album/CD2"));
    QCOMPARE(banc.etat.DossierDestination, dossierDestination);
  }

  void progressCountsBytesAndTheSummaryCountsTicks() {
    Banc banc;
    // A large track and a five-byte one: the large one is there to produce progress within a
    // single file.
    const QList<MorceauAnalyse> coches{banc.Piste("Album\\a.mp3", OctetsVaries(3 * 1024 * 1024, 7)),
                                       banc.Piste("Album\\b.mp3", "court")};
    // The milliseconds matter: the copies must carry the source's modification time at that
    // precision.
    const QDateTime date = QDateTime::fromString("2003-04-05T06:07:08.123Z", Qt::ISODateWithMs);
    for (const QString& nom : {"a.mp3", "b.mp3"}) {
      QFile fichier(banc.Source + "/Album/" + nom);
      // setFileTime needs an open file, and this must come before the copy, which reads the date
      // from the source.
      QVERIFY(fichier.open(QIODevice::ReadOnly));
      QVERIFY(fichier.setFileTime(date, QFileDevice::FileModificationTime));
    }
    // A clash is asked again in every copy: "rename all" lasts for one copy only.
    EcrireFichier(banc.Musique() + "/Album/b.mp3", "ancien");
    // Set as if an earlier copy had ended with "rename all". The question is still expected, and
    // the flag must be back to 0 at the end.
    banc.etat.RenommerTous = 1;
    banc.Cocher(coches, 5);
    UtilisateurScripte utilisateur;
    utilisateur.NomsExistants << Reponse("renommer");
    const ResultatCopieCD resultat = CopierCD(banc.etat, utilisateur, coches);
    QCOMPARE(resultat.Fin, FinCopie::Terminee);
    QCOMPARE(utilisateur.NomsExistantsVus, QStringList{"b.mp3 -> b 2.mp3"});
    // One general text first, then one for each track with its path and its title. Repeated
    // percentages for a track add no further text to this list.
    QCOMPARE(utilisateur.Progressions, (QStringList{"Copie en cours...", "Copie de D:\\Album\\a.mp3\r\n\nTitre de Album\\a.mp3",
                                                    "Copie de D:\\Album\\b.mp3\r\n\nTitre de Album\\b.mp3"}));
    const QList<int>& pourcentages = utilisateur.Pourcentages;
    QCOMPARE(pourcentages.first(), 0);
    // The bar may stand still but must not go back.
    QVERIFY(std::is_sorted(pourcentages.begin(), pourcentages.end()));
    QCOMPARE(pourcentages.last(), 100);
    // Without a value in between, a bar that jumps from 0 straight to 100 would pass the other
    // checks.
    QVERIFY(std::any_of(pourcentages.begin(), pourcentages.end(), [](int p) { return p > 0 && p < 100; }));
    // The copied size is the ticked total put through FormaterTaille; the found size is the text
    // Banc placed in the state.
    QCOMPARE(resultat.Resume, "Copie terminée.\r\n\n2 morceaux copiés (" + FormaterTaille(banc.etat.TailleSelection) +
                                  ") sur 5 morceaux trouvés (12 Ko).");
    // The renamed track is included, so a new name must not cost it its date.
    for (const QString& nom : {"a.mp3", "b 2.mp3"}) {
      QCOMPARE(QFileInfo(banc.Musique() + "/Album/" + nom).lastModified().toUTC(), date);
    }
    QCOMPARE(Empreinte(banc.Musique() + "/Album/a.mp3"), Empreinte(banc.Source + "/Album/a.mp3"));
    QCOMPARE(banc.etat.RenommerTous, 0);
  }

  void cancelStopsAtOnce_data() {
    QTest::addColumn<bool>("dansLeFichier");
    QTest::newRow("between two tracks") << false;
    QTest::newRow("inside a large file") << true;
  }
  void cancelStopsAtOnce() {
    QFETCH(bool, dansLeFichier);
    Banc banc;
    // 24 MB give the copy time to report several percentages inside the file. The tracks around it
    // show what must remain, a.mp3, and what must not be started, c.mp3.
    const QList<MorceauAnalyse> coches{banc.Piste("a.mp3"), banc.Piste("gros.mp3", OctetsVaries(24 * 1024 * 1024, 7)),
                                       banc.Piste("c.mp3")};
    QDir().mkpath(banc.Musique());
    banc.Cocher(coches, 3);
    UtilisateurScripte utilisateur;
    // -1 means no progress for the large file has been seen yet.
    int dernier = -1;
    // The window's Cancel button, pressed while it paints.
    utilisateur.SurProgression = [&](const QString& texte, int pourcentage) {
      if (!texte.startsWith("Copie de D:\\gros.mp3")) return;
      // Between tracks, the first report for the large file cancels. Inside it, a first report of
      // 0 is not above -1 + 1, so it is just noted in dernier; a later report above 1 then sets
      // the flag, once bytes have been copied.
      if (!dansLeFichier || pourcentage > dernier + 1) banc.etat.Abandon = 1;
      if (dernier < 0) dernier = pourcentage;
    };
    const ResultatCopieCD resultat = CopierCD(banc.etat, utilisateur, coches);
    QCOMPARE(resultat.Fin, FinCopie::Abandonnee);
    QVERIFY(resultat.Resume.isEmpty());
    // The copy leaves the flag raised, so the caller can still see the cancel afterwards.
    QCOMPARE(banc.etat.Abandon.load(), 1);
    // The finished track stays, while the interrupted one leaves nothing, not even a partial file.
    QCOMPARE(Arbre(banc.Disque), QStringList{"Musique/a.mp3 = D:\\a.mp3"});
    if (dansLeFichier) QVERIFY(utilisateur.Pourcentages.last() < 100);
  }

  // The system shim is preloaded by ctest; its failing flush stands for a medium that fails.
  void aFailedFlushIsAskedBeforeTheSummary_data() {
    QTest::addColumn<bool>("reessayer");
    QTest::newRow("cancel") << false;
    QTest::newRow("retry once the device answers") << true;
  }
  void aFailedFlushIsAskedBeforeTheSummary() {
    QFETCH(bool, reessayer);
    // Without the shim the variable below has no effect, no error would be raised and the case
    // would fail for the wrong reason.
    if (!qEnvironmentVariable("LD_PRELOAD").contains("cale_systeme")) QSKIP("the system shim is not preloaded");
    Banc banc;
    const QList<MorceauAnalyse> coches{banc.Piste("Album\\a.mp3"), banc.Piste("Album\\b.mp3")};
    banc.Cocher(coches, 2);
    UtilisateurCopie utilisateur;
    utilisateur.Erreurs << reessayer;
    utilisateur.AvantErreur = [&](const QString&) {
      // The files are whole under their names; only their flush failed.
      QCOMPARE(Arbre(banc.Musique()), QStringList({"Album/a.mp3 = D:\\Album\\a.mp3", "Album/b.mp3 = D:\\Album\\b.mp3"}));
      // Clearing the variable lets the flush made on Retry succeed; in the cancel row it stays
      // set.
      if (reessayer) qunsetenv("CALE_SYNCHRO_EIO");
    };
    // Set after the tracks are written, so the failure falls on the copy and not on the
    // preparation.
    qputenv("CALE_SYNCHRO_EIO", "1");
    const ResultatCopieCD resultat = CopierCD(banc.etat, utilisateur, coches);
    // Clears it in the cancel row too, or the later slots of this process would inherit the
    // failing flush.
    qunsetenv("CALE_SYNCHRO_EIO");
    // Two files in one folder lead to one question, and it names the folder and not a track.
    QCOMPARE(utilisateur.Demandes,
             QStringList{"Erreur ! | Erreur d'entrée/sortie sur le périphérique\nE:\\Musique\\Album"});
    // Giving up here counts as abandoned even though both files are whole, so no summary claims
    // success.
    QCOMPARE(resultat.Fin, reessayer ? FinCopie::Terminee : FinCopie::Abandonnee);
    QCOMPARE(resultat.Resume.startsWith("Copie terminée."), reessayer);
    QCOMPARE(banc.etat.Abandon.load(), reessayer ? 0 : 1);
  }

  void aFullDiskIsAskedAndLeavesWholeFiles_data() {
    QTest::addColumn<bool>("reessayer");
    QTest::newRow("cancel") << false;
    QTest::newRow("retry after making room") << true;
  }
  void aFullDiskIsAskedAndLeavesWholeFiles() {
    QFETCH(bool, reessayer);
    Banc banc;
    // Mounted over the folder behind E:, hiding what Banc made there. Declared after banc, it is
    // destroyed before the folder underneath.
    MontageTmpfs montage(banc.Disque, "2m");
    if (!montage.Monte()) QSKIP("a small file system needs root");
    // Fills 1536 KB of 2048, leaving about 512. a.mp3 takes 200 and fits; b.mp3 needs 1024 and
    // does not. With the filler gone about 1848 KB are free, enough for the retry.
    EcrireFichier(banc.Musique() + "/remplissage", OctetsVaries(1536 * 1024, 7));
    const QList<MorceauAnalyse> coches{banc.Piste("a.mp3", OctetsVaries(200 * 1024, 7)),
                                       banc.Piste("b.mp3", OctetsVaries(1024 * 1024, 7)), banc.Piste("c.mp3")};
    banc.etat.SansRepertoires = 1;
    banc.Cocher(coches, 3);
    UtilisateurCopie utilisateur;
    utilisateur.Erreurs << reessayer;
    utilisateur.AvantErreur = [&](const QString&) {
      // The partial file must already be gone while the question is open, not just after the copy
      // ends.
      QVERIFY(!ResteUnPartiel(banc.Disque));
      if (reessayer) QFile::remove(banc.Musique() + "/remplissage");
    };
    const ResultatCopieCD resultat = CopierCD(banc.etat, utilisateur, coches);
    // One question, for b.mp3, and it names the path being written and not the source.
    QCOMPARE(utilisateur.Demandes, QStringList{"Erreur ! | Disque plein\nE:\\Musique\\b.mp3"});
    QVERIFY(!ResteUnPartiel(banc.Disque));
    QCOMPARE(Empreinte(banc.Musique() + "/a.mp3"), Empreinte(banc.Source + "/a.mp3"));
    if (reessayer) {
      QCOMPARE(resultat.Fin, FinCopie::Terminee);
      QCOMPARE(Empreinte(banc.Musique() + "/b.mp3"), Empreinte(banc.Source + "/b.mp3"));
      // c.mp3 comes after the failed track, so its presence shows that the copy went on after the
      // retry.
      QCOMPARE(Contenu(banc.Musique() + "/c.mp3"), QByteArray("D:\\c.mp3"));
    } else {
      QCOMPARE(resultat.Fin, FinCopie::Abandonnee);
      QCOMPARE(banc.etat.Abandon.load(), 1);
      QStringList arbre = Arbre(banc.Disque);
      // Two entries are a.mp3 and the filler: nothing of b.mp3 is left and c.mp3 was not started.
      QCOMPARE(arbre.size(), 2);
      QVERIFY(arbre[0].startsWith("Musique/a.mp3 = #"));
      QVERIFY(arbre[1].startsWith("Musique/remplissage = #"));
    }
  }

  void aFullDiskNamesTheDestinationHoweverTheBytesWent_data() {
    QTest::addColumn<bool>("memeDisque");
    QTest::newRow("from another file system") << false;
    QTest::newRow("within one file system, by the kernel") << true;
  }
  void aFullDiskNamesTheDestinationHoweverTheBytesWent() {
    QFETCH(bool, memeDisque);
    Banc banc;
    MontageTmpfs montage(banc.Disque, "1m");
    if (!montage.Monte()) QSKIP("a small file system needs root");
    if (memeDisque) {
      // Source and destination now share the small file system. The table is rewritten before
      // Piste is called, so D: and the written track agree.
      banc.Source = banc.Disque + "/cd";
      QDir().mkpath(banc.Source);
      banc.EcrireLecteurs(banc.Source);
    }
    // On the shared 1 MB disk the 600 KB source leaves about 424 KB, too little for its copy. From
    // another disk, 1500 KB exceed the whole megabyte.
    const QList<MorceauAnalyse> coches{banc.Piste("Album\\grand.mp3", OctetsVaries((memeDisque ? 600 : 1500) * 1024, 3))};
    QDir().mkpath(banc.Musique());
    banc.Cocher(coches, 1);
    UtilisateurCopie utilisateur;
    utilisateur.Erreurs << false;
    QCOMPARE(CopierCD(banc.etat, utilisateur, coches).Fin, FinCopie::Abandonnee);
    // Both rows expect the same text: the way the bytes were moved must not change which path is
    // blamed.
    QCOMPARE(utilisateur.Demandes, QStringList{"Erreur ! | Disque plein\nE:\\Musique\\Album\\grand.mp3"});
    QVERIFY(!ResteUnPartiel(banc.Disque));
  }

  void aSourceDeletedDuringTheCopyNamesTheTrack() {
    Banc banc;
    const QList<MorceauAnalyse> coches{banc.Piste("a.mp3", OctetsVaries(4 * 1024 * 1024, 5)), banc.Piste("B\\b.mp3")};
    banc.Cocher(coches, 2);
    UtilisateurCopie utilisateur;
    utilisateur.Erreurs << false;
    utilisateur.SurProgression = [&](const QString& texte, int) {
      // Called at each report for a.mp3; once the file is gone, further removals simply fail. The
      // track existed when the copy began, so a check made at the start would not catch this.
      if (texte.startsWith("Copie de D:\\a.mp3")) QFile::remove(banc.Source + "/B/b.mp3");
    };
    QCOMPARE(CopierCD(banc.etat, utilisateur, coches).Fin, FinCopie::Abandonnee);
    // A missing source is named by its D: path, whereas a full disk is named by its E: path.
    QCOMPARE(utilisateur.Demandes, QStringList{"Erreur ! | Fichier introuvable\nD:\\B\\b.mp3"});
    QCOMPARE(Empreinte(banc.Musique() + "/a.mp3"), Empreinte(banc.Source + "/a.mp3"));
  }

  void aReadOnlyDestinationIsPermissionDenied() {
    Banc banc;
    MontageTmpfs montage(banc.Disque, "1m");
    if (!montage.Monte()) QSKIP("a small file system needs root");
    // The folder has to be made before the mount turns read-only, after which nothing can be
    // written.
    QDir().mkpath(banc.Musique());
    QVERIFY(montage.LectureSeule());
    const QList<MorceauAnalyse> coches{banc.Piste("Album\\a.mp3")};
    banc.Cocher(coches, 1);
    UtilisateurScripte utilisateur;
    utilisateur.Erreurs << false;
    QCOMPARE(CopierCD(banc.etat, utilisateur, coches).Fin, FinCopie::Abandonnee);
    // The folder Album cannot be made either, yet the message names the track's full destination.
    QCOMPARE(utilisateur.Demandes, QStringList{"Erreur ! | Permission refusée\nE:\\Musique\\Album\\a.mp3"});
    QCOMPARE(Arbre(banc.Disque), QStringList{});
  }

  void aSourceGoneIsAskedAndRetriedFromTheStart_data() {
    QTest::addColumn<bool>("reessayer");
    QTest::newRow("cancel") << false;
    QTest::newRow("retry once it is back") << true;
  }
  void aSourceGoneIsAskedAndRetriedFromTheStart() {
    QFETCH(bool, reessayer);
    Banc banc;
    const QList<MorceauAnalyse> coches{banc.Piste("Album\\a.mp3", OctetsVaries(500000, 7)), banc.Piste("Album\\b.mp3")};
    // Deleted after the analysis found it.
    const QString source = banc.Source + "/Album/a.mp3";
    // Renamed and not deleted, so that the hook can bring the same bytes back.
    QVERIFY(QFile::rename(source, source + ".ailleurs"));
    QDir().mkpath(banc.Musique());
    banc.Cocher(coches, 2);
    UtilisateurCopie utilisateur;
    utilisateur.Erreurs << reessayer;
    utilisateur.AvantErreur = [&](const QString&) {
      QVERIFY(!ResteUnPartiel(banc.Disque));
      // The folder is made before the missing source is noticed, so it is already there when the
      // question appears.
      QVERIFY(QFileInfo(banc.Musique() + "/Album").isDir());
      QFile::rename(source + ".ailleurs", source);
      // The folders are made again on Retry.
      QDir(banc.Musique() + "/Album").removeRecursively();
    };
    const ResultatCopieCD resultat = CopierCD(banc.etat, utilisateur, coches);
    // The hook restores the source in both rows; in the cancel row the answer still ends the copy
    // after this single question.
    QCOMPARE(utilisateur.Demandes, QStringList{"Erreur ! | Fichier introuvable\nD:\\Album\\a.mp3"});
    if (reessayer) {
      QCOMPARE(resultat.Fin, FinCopie::Terminee);
      QCOMPARE(Empreinte(banc.Musique() + "/Album/a.mp3"), Empreinte(source));
      QCOMPARE(Contenu(banc.Musique() + "/Album/b.mp3"), QByteArray("D:\\Album\\b.mp3"));
    } else {
      QCOMPARE(resultat.Fin, FinCopie::Abandonnee);
      QCOMPARE(banc.etat.Abandon.load(), 1);
      // The hook removed the folder and nothing was written after the refusal.
      QCOMPARE(Arbre(banc.Disque), QStringList{});
    }
  }

  void aSourceDriveNotThereIsNotReadyThenMappedAgain_data() {
    QTest::addColumn<bool>("lettreOubliee");
    QTest::newRow("its folder is gone") << false;
    QTest::newRow("its letter is no longer listed") << true;
  }
  void aSourceDriveNotThereIsNotReadyThenMappedAgain() {
    QFETCH(bool, lettreOubliee);
    Banc banc;
    const QList<MorceauAnalyse> coches{banc.Piste("Album\\a.mp3")};
    banc.Cocher(coches, 1);
    // The disc is taken out; it comes back where the system mounts it now.
    const QString ailleurs = banc.dossier.Chemin() + "cd-remonte";
    // Moves the tracks away with their folder, so D: points at nothing until the hook maps it
    // again.
    QVERIFY(QDir().rename(banc.Source, ailleurs));
    // In this row the letter itself disappears from the table, where the other keeps a letter
    // whose folder is gone.
    if (lettreOubliee) banc.dossier.EcrireLecteurs({"E: fixe " + banc.Disque});
    UtilisateurCopie utilisateur;
    utilisateur.Erreurs << true;
    // Maps D: to the new place while the question is open. Retry has to look the letter up again;
    // a native path kept from the first attempt would still fail.
    utilisateur.AvantErreur = [&](const QString&) { banc.EcrireLecteurs(ailleurs); };
    QCOMPARE(CopierCD(banc.etat, utilisateur, coches).Fin, FinCopie::Terminee);
    // Both rows give the message for a drive that is not ready, unlike a single missing file on a
    // present drive, which is reported as not found.
    QCOMPARE(utilisateur.Demandes, QStringList{"Erreur ! | Disque non prêt\nD:\\Album\\a.mp3"});
    QCOMPARE(Arbre(banc.Disque), QStringList{"Musique/Album/a.mp3 = D:\\Album\\a.mp3"});
  }
};

// The guiless form starts a QCoreApplication, so the tests need no display. The moc file is
// included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestCopieCD)
#include "test_copiecd.moc"
