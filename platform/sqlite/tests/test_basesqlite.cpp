/*
 * Runs the SQLite layer against real database files: the text order and folding, the CONTIENT
 * search, row walking, reusable questions, transactions, French error texts, and locks shared with
 * other connections. Before a test function runs, or a data row of one, a new folder and database
 * with one table `t` are made, so no test sees another's rows. Text checks go straight to the
 * comparison functions first, then through SQL to show that the engine agrees. Lock checks open a
 * second connection, or start a second program, on the same file and look at what the first still
 * holds.
 */
#include <cerrno>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <random>
#include <tuple>

#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/comparaison.h"
#include "platform/sqlite/erreursqlite.h"
#include "platform/sqlite/requete.h"
#include "platform/sqlite/transaction.h"
#include "testsupport/dossierprogramme.h"

// Qt Test runs the private slots as tests; a slot whose name ends in `_data` fills the table that
// the slot of the same name without the ending reads with QFETCH, one run per row.
class TestBaseSqlite : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  std::unique_ptr<BaseSqlite> base;

  // Two texts compared through their UTF-8, in the newest order unless told otherwise.
  static int Comparer(const QString& a, const QString& b,
                      int (*comparer)(std::string_view, std::string_view) = ComparerSansCasse) {
    // The two arrays are named because the views passed on the next line point into them: a
    // temporary would be gone before the comparison read it.
    const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    return comparer({ua.constData(), size_t(ua.size())}, {ub.constData(), size_t(ub.size())});
  }
  // Reduces a comparison to -1, 0 or 1, since the size of its result means nothing: 7 gives 1 - 0
  // = 1, and -7 gives 0 - 1 = -1.
  static int Signe(int valeur) { return (valeur > 0) - (valeur < 0); }

  // Gives the first column of the rows in the order the query returns them, and an empty list when
  // there are none. Tests where order matters put their own ORDER BY in `sql`.
  QStringList Noms(const QString& sql, const QVariantList& valeurs = {}) {
    QStringList noms;
    // A new Requete already stands on its first row, so the end is tested before any step; calling
    // Suivant() first would lose a row.
    for (Requete r(*base, sql, valeurs); !r.Fin(); r.Suivant()) noms << r.Texte(0);
    return noms;
  }

 private slots:
  // Also runs before each row of a data-driven test, so insertions never pile up from one row to
  // the next.
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    base = std::make_unique<BaseSqlite>(dossier->Fichier("t.db"));
    // The collation belongs to the column: `nom = ?`, DISTINCT and ORDER BY on `nom` fold case
    // without naming it in the query.
    base->Executer("CREATE TABLE t (nom TEXT COLLATE SANSCASSE, taille INTEGER)");
  }

  void comparaisonSansCasse_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("signe");
    QTest::newRow("ascii") << "rock" << "ROCK" << 0;
    QTest::newRow("accent") << "éclair" << "ÉCLAIR" << 0;
    QTest::newRow("ligature") << "œuvre" << "ŒUVRE" << 0;
    QTest::newRow("grec") << "σοφία" << "ΣΟΦΊΑ" << 0;
    QTest::newRow("accent is no plain letter") << "e" << "é" << -1;
    QTest::newRow("order ignores case") << "alpha" << "BETA" << -1;
    // The first four letters are equal once folded, so the length decides and the shorter text
    // comes first; a plain byte order would give the same sign only because of the capital.
    QTest::newRow("prefix first") << "Abba" << "abbaye" << -1;
    QTest::newRow("empty") << "" << "a" << -1;
  }
  void comparaisonSansCasse() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, signe);
    QCOMPARE(Signe(Comparer(a, b)), signe);
    // Swapping the texts must flip the sign; for equal texts -0 is still 0, so the same line
    // serves both cases.
    QCOMPARE(Signe(Comparer(b, a)), -signe);
  }

  // The French order: accents and ligatures matter only between texts equal without them.
  void frenchOrder() {
    // Strictly increasing, with no two equal texts. "Art - Écho" stands before "Art - Edith"
    // because c < d settles it before any accent counts, while "Echo" and "Écho" differ by the
    // accent alone. Digits are compared as characters, not as numbers: "10 titres" comes before "2
    // titres".
    const QStringList ordre = {"", " blanc", "'quote", "1 titre", "10 titres", "2 titres", "Art - Eagle", "Art - Echo",
                               "Art - Écho", "Art - Edith", "Art - Édith", "Art - Fable", "Art - Zebre", "Ca", "Ça",
                               "Çà et là", "Oeuvre", "Œuvre", "Ozone", "strasse", "straße", "Stratus", "y", "ÿ", "z",
                               "zoe", "Zoé", "Άλφα", "αλφα", "βήτα", "Елка", "Ёлка", "Жук", "🎵 note"};
    for (qsizetype i = 0; i + 1 < ordre.size(); ++i) {
      QVERIFY2(Comparer(ordre[i], ordre[i + 1]) < 0, qPrintable(ordre[i] + " < " + ordre[i + 1]));
      QVERIFY2(Comparer(ordre[i + 1], ordre[i]) > 0, qPrintable(ordre[i + 1] + " > " + ordre[i]));
    }
    // The engine sorts the same way through the collation.
    TableAjout ajout(*base, "t", {"nom", "taille"});
    // Inserted from last to first, so that rows returned in insertion order could not pass for
    // sorted ones.
    for (qsizetype i = ordre.size() - 1; i >= 0; --i) ajout.Ajouter({ordre[i], 1});
    QCOMPARE(Noms("SELECT nom FROM t ORDER BY nom"), ordre);
  }

  // Equality is what it always was: case folded, nothing else ignored.
  void equalityIsCaseFoldingOnly_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("egaux");
    QTest::newRow("accents in capitals") << "Été" << "ÉTÉ" << true;
    QTest::newRow("ligature in capitals") << "œuvre" << "ŒUVRE" << true;
    QTest::newRow("Greek") << "σοφία" << "ΣΟΦΊΑ" << true;
    QTest::newRow("accent is no plain letter") << "Ete" << "Été" << false;
    QTest::newRow("ligature is no two letters") << "oeuvre" << "œuvre" << false;
    QTest::newRow("sharp s") << "strasse" << "straße" << false;
    // One text holds two code points and the other a single one: equality folds case but does not
    // compose accents, although the two look alike on screen.
    QTest::newRow("combining accent") << "e\u0301" << "é" << false;
  }
  void equalityIsCaseFoldingOnly() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, egaux);
    QCOMPARE(Comparer(a, b) == 0, egaux);
    QCOMPARE(Comparer(b, a) == 0, egaux);
    // The older-style order by folded codes may place texts differently, but it must agree on
    // which ones are equal.
    QCOMPARE(Comparer(a, b, ComparerCodesPlies) == 0, egaux);
  }

  // A total order: any shuffle of the same titles sorts to the same list, and every pair
  // compares the same both ways round.
  void orderIsTotal() {
    // Mixes pieces that tie until accents or ligatures are looked at ("oe" and "Œ", "ss" and "ß")
    // with look-alikes from other alphabets and a four-byte character, so that random titles often
    // reach the later steps of the comparison.
    const QStringList syllabes = {"a", "À", "e", "É", "è", "ê", "oe", "Œ", "ae", "æ", "ss", "ß", "c", "ç", "n", "ñ",
                                  "y", "ÿ", "Z", " ", "'", "1", "α", "Ά", "е", "Ё", "ﬁ", "e\u0301", "🎵", "I", "ı"};
    // A fixed seed draws the same titles on every run, so a failure can be reproduced.
    std::mt19937 hasard(42);
    QStringList titres;
    for (int i = 0; i < 10000; ++i) {
      QString titre;
      // The remainder runs from 0 to 5, hence one to six pieces and never an empty title.
      for (int n = 1 + int(hasard() % 6); n > 0; --n) titre += syllabes[hasard() % syllabes.size()];
      titres << titre;
    }
    // Takes its list by value and sorts the copy, so `titres` keeps its order for the draws
    // further down.
    const auto trier = [this](QStringList liste) {
      std::stable_sort(liste.begin(), liste.end(), [this](const QString& x, const QString& y) { return Comparer(x, y) < 0; });
      return liste;
    };
    QStringList melange = titres;
    std::shuffle(melange.begin(), melange.end(), hasard);
    const QStringList premier = trier(titres), second = trier(melange);
    // Positions are compared through Comparer rather than as strings: a stable sort leaves equal
    // titles in their input order, which differs between the two lists.
    for (qsizetype i = 0; i < premier.size(); ++i) QCOMPARE(Comparer(premier[i], second[i]), 0);
    // The same title may be drawn twice; the check then reads 0 == -0 and still holds.
    for (int k = 0; k < 20000; ++k) {
      const QString& x = titres[hasard() % titres.size()];
      const QString& y = titres[hasard() % titres.size()];
      QCOMPARE(Signe(Comparer(x, y)), -Signe(Comparer(y, x)));
    }
  }

  // A beginning both texts share changes nothing, wherever their first difference falls:
  // long shared beginnings are skipped several bytes at a time.
  void sharedBeginningsChangeNothing() {
    const QStringList suites = {"", "a", "A", "b", "é", "É", "e\u0301", "è", "œ", "oe", "ß", "ss", "z", "Zoé", "🎵", "1"};
    const QString debut = "G:\\Édith Piaf\\Album 924\\Ça 14 - ";
    // Lengths count UTF-16 units while the comparison sees UTF-8, so accents shift the byte
    // position of the first difference: the four units of "G:\É" take five bytes. Going from 0 to
    // the full size tries a difference at many offsets within a skipped block.
    for (qsizetype longueur = 0; longueur <= debut.size(); ++longueur) {
      const QString commun = debut.left(longueur);
      for (const QString& x : suites)
        for (const QString& y : suites)
          QVERIFY2(Signe(Comparer(commun + x, commun + y)) == Signe(Comparer(x, y)),
                   qPrintable(commun + x + " / " + commun + y));
    }
  }

  // Uses raw std::string because a QString turned to UTF-8 could not carry these bytes.
  void invalidUtf8IsComparedByteForByte() {
    // The bytes 0xff and 0xfe never occur in valid UTF-8. The letters before them are still
    // folded, so `a` and `b` are equal, and `c` differs from `a` by its last byte alone.
    const std::string a = "ab\xff", b = "AB\xff", c = "ab\xfe";
    QCOMPARE(ComparerSansCasse(a, b), 0);
    QVERIFY(ComparerCodesPlies(a, c) > 0);
    // Only the symmetry is required here: which of the two invalid texts comes first is left open
    // for this order.
    QCOMPARE(Signe(ComparerSansCasse(a, c)), -Signe(ComparerSansCasse(c, a)));
    std::string plie;
    PlierCasse("X\xc3", plie);  // a truncated sequence stays as it is
    QCOMPARE(plie, std::string("x\xc3"));
  }

  void collationServesEqualsDistinctAndOrder() {
    TableAjout ajout(*base, "t", {"nom", "taille"});
    for (const char* nom : {"Zoé", "zoÉ", "Éric", "éric", "alpha", "Beta"}) ajout.Ajouter({QString::fromUtf8(nom), 1});
    // Six rows make four groups, since "Zoé" and "zoÉ" fold together, as do "Éric" and "éric".
    QCOMPARE(Noms("SELECT DISTINCT nom FROM t ORDER BY nom").size(), 4);
    QCOMPARE(Noms("SELECT nom FROM t WHERE nom = ? ORDER BY rowid", {"ÉRIC"}), QStringList({"Éric", "éric"}));
    // Stops at the two names that have a single spelling: for the others, DISTINCT may return
    // either one.
    QCOMPARE(Noms("SELECT DISTINCT nom FROM t ORDER BY nom").mid(0, 2), QStringList({"alpha", "Beta"}));
  }

  void contientFindsPlainText_data() {
    // `attendus` must follow the insertion order of the test's rows, because the query sorts by
    // rowid and the lists are compared whole.
    QTest::addColumn<QString>("motif");
    QTest::addColumn<QStringList>("attendus");
    QTest::newRow("apostrophe") << "l'a" << QStringList{"Je l'aime"};
    QTest::newRow("double quote") << "\"live\"" << QStringList{"Le \"live\""};
    // "100 pur" is the decoy: with % as a wildcard it would be found too. "axb" does the same for
    // the underscore, and "Etoile" for the star.
    QTest::newRow("percent") << "100%" << QStringList{"100% pur"};
    QTest::newRow("underscore") << "a_b" << QStringList{"a_b"};
    QTest::newRow("star") << "*" << QStringList{"Etoile *"};
    QTest::newRow("or keyword") << "' or '1'='1" << QStringList{};
    QTest::newRow("comment marker") << " -- " << QStringList{"Face A -- Face B"};
    QTest::newRow("accented capital") << "ÉTÉ" << QStringList{"L'été indien", "Ete sans accent"};
    QTest::newRow("accents ignored") << "ete" << QStringList{"L'été indien", "Ete sans accent"};
    // The search is looser than the collation: here "été" finds "Ete", two texts that `nom = ?`
    // would keep apart.
    QTest::newRow("an accented search finds the plain title") << "été" << QStringList{"L'été indien", "Ete sans accent"};
    QTest::newRow("capitals without accent") << "BEYONCE" << QStringList{"Beyoncé - Halo"};
    QTest::newRow("ligature spelt out") << "oeuvre" << QStringList{"Œuvre intégrale", "Oeuvres"};
    QTest::newRow("ligature searched") << "Œuvre" << QStringList{"Œuvre intégrale", "Oeuvres"};
    QTest::newRow("combining accent") << "integrale" << QStringList{"Œuvre intégrale", "inte\u0301grale"};
    QTest::newRow("sharp s") << "strasse" << QStringList{"Straße"};
    QTest::newRow("case") << "ROCK" << QStringList{"rock around"};
  }
  void contientFindsPlainText() {
    QFETCH(QString, motif);
    QFETCH(QStringList, attendus);
    TableAjout ajout(*base, "t", {"nom", "taille"});
    for (const char* nom : {"Je l'aime", "Le \"live\"", "100% pur", "100 pur", "a_b", "axb", "Etoile *", "Etoile",
                            "Face A -- Face B", "Face A - Face B", "L'été indien", "rock around", "or", "Ete sans accent",
                            "Beyoncé - Halo", "Œuvre intégrale", "Oeuvres", "inte\u0301grale", "Straße"})
      ajout.Ajouter({QString::fromUtf8(nom), 1});
    QCOMPARE(Noms("SELECT nom FROM t WHERE CONTIENT(nom, ?) ORDER BY rowid", {motif}), attendus);
  }

  void requeteWalksAndChangesRows() {
    TableAjout ajout(*base, "t", {"nom", "taille"});
    for (int i = 1; i <= 5; ++i) ajout.Ajouter({QString("n%1").arg(i), i});
    Requete vide(*base, "SELECT * FROM t WHERE taille > ?", {10});
    QVERIFY(vide.Fin());

    // The rows are changed while their own query is still being walked. `taille` has no index, so
    // the engine has to sort the rows before it gives the first one.
    for (Requete rs(*base, "SELECT rowid, nom, taille FROM t ORDER BY taille"); !rs.Fin(); rs.Suivant()) {
      if (rs.Entier("taille") % 2 == 0) rs.SupprimerLigne("t");
      else rs.ModifierLigne("t", {{"nom", rs.Texte("NOM") + "!"}});
    }
    // 2 and 4 were deleted and 1, 3 and 5 renamed. The new text was read as "NOM" from a column
    // selected as "nom", so field names ignore case.
    QCOMPARE(Noms("SELECT nom FROM t ORDER BY taille"), QStringList({"n1!", "n3!", "n5!"}));
    QCOMPARE(Requete::NombreLignes(*base, "SELECT * FROM t WHERE taille >= ?", {3}), 2);

    Requete premier(*base, "SELECT nom FROM t ORDER BY taille");
    // Moves to "n3!" first, so that Premier() has something to undo before "n1!" is read again.
    premier.Suivant();
    premier.Premier();
    QCOMPARE(premier.Texte(0), QString("n1!"));
  }

  // A question holds no read once answered: the connection has no transaction open, its
  // statement is not running, and another connection's checkpoint takes the whole log.
  void questionIsResetOnceAnswered() {
    base->Executer("PRAGMA journal_mode = WAL");
    {
      // The block ends the insertion before the question is prepared, leaving the question's
      // statement as the only one on the connection; the lookup below relies on it.
      TableAjout ajout(*base, "t", {"nom", "taille"});
      for (int i = 1; i <= 3; ++i) ajout.Ajouter({QString("n%1").arg(i), i});
    }
    Requete question = Requete::Question(*base, "SELECT 1 FROM t WHERE nom = ?1 AND taille = ?2");
    // A null second argument asks for the connection's first statement. The check that nothing
    // follows it proves that it is the question's.
    sqlite3_stmt* instruction = sqlite3_next_stmt(base->Connexion(), nullptr);
    QVERIFY(instruction != nullptr);
    QCOMPARE(sqlite3_next_stmt(base->Connexion(), instruction), nullptr);
    QVERIFY(!sqlite3_stmt_busy(instruction));
    BaseSqlite autre(dossier->Fichier("t.db"));
    // With no lock timeout, a read left open shows at once as a busy checkpoint instead of a
    // delay.
    autre.ChoisirAttenteVerrou(0);
    // Covers both ways an answer ends: on a row found, and on the end of the results with none.
    for (const bool connu : {true, false}) {
      const QByteArray nom = connu ? "n2" : "absent";
      question.LierTexte(1, nom);
      question.LierEntier(2, 2);
      QCOMPARE(question.Repondre(), connu);
      QVERIFY(!sqlite3_stmt_busy(instruction));
      QCOMPARE(sqlite3_txn_state(base->Connexion(), nullptr), SQLITE_TXN_NONE);
      // Puts new pages in the log on each round, so the checkpoint has something to take.
      autre.Executer("INSERT INTO t VALUES ('autre', 9)");
      Requete point(autre, "PRAGMA wal_checkpoint(TRUNCATE)");
      QCOMPARE(point.Entier(0), 0);
    }
    // The same check sees the read of a statement left on its row.
    Requete ouverte(*base, "SELECT nom FROM t");
    QCOMPARE(sqlite3_txn_state(base->Connexion(), nullptr), SQLITE_TXN_READ);
  }

  // The same prepared question answers each new set of values, and forgets them once answered.
  void questionIsAskedAgainWithOtherValues() {
    TableAjout ajout(*base, "t", {"nom", "taille"});
    for (int i = 1; i <= 3; ++i) ajout.Ajouter({QString("n%1").arg(i), i});
    Requete question = Requete::Question(*base, "SELECT 1 FROM t WHERE nom = ?1 AND taille = ?2");
    // {"n1", 2} takes values that both exist, but in different rows, so it must be answered no;
    // "N2" finds "n2" through the column's collation.
    const QList<std::tuple<QByteArray, int, bool>> demandes = {
        {"n1", 1, true}, {"n1", 2, false}, {"N2", 2, true}, {"n4", 4, false}, {"n3", 3, true}};
    for (const auto& [nom, taille, connu] : demandes) {
      question.LierTexte(1, nom);
      question.LierEntier(2, taille);
      QCOMPARE(question.Repondre(), connu);
    }
    // Asked with nothing bound: the parameters are NULL, and `nom = NULL` is never true. Had the
    // last values, "n3" and 3, stayed, the answer would be yes.
    QVERIFY(!question.Repondre());
    QVERIFY_THROWS_EXCEPTION(ErreurSqlite, Requete::Question(*base, "SELEC 1 FROM t"));
  }

  // A question whose table another connection took away fails with the engine's code, holds
  // no read, and answers again once the table is back.
  void questionFailsThenIsAskedAgain() {
    TableAjout(*base, "t", {"nom", "taille"}).Ajouter({"n1", 1});
    Requete question = Requete::Question(*base, "SELECT 1 FROM t WHERE nom = ?1");
    const QByteArray nom = "n1";
    question.LierTexte(1, nom);
    QVERIFY(question.Repondre());
    BaseSqlite autre(dossier->Fichier("t.db"));
    autre.Executer("ALTER TABLE t RENAME TO ailleurs");
    // Binding still succeeds here; the missing table is noticed when the question is run.
    question.LierTexte(1, nom);
    try {
      question.Repondre();
      QFAIL("a question on a table taken away was answered");
    } catch (const ErreurSqlite& erreur) {
      QCOMPARE(erreur.Code, SQLITE_ERROR);
      QVERIFY(erreur.TexteMoteur.contains("no such table"));
    }
    QCOMPARE(sqlite3_txn_state(base->Connexion(), nullptr), SQLITE_TXN_NONE);
    // After that failure, binding throws too for as long as the table is missing, so a caller must
    // expect the error from either call.
    QVERIFY_THROWS_EXCEPTION(ErreurSqlite, question.LierTexte(1, nom));
    autre.Executer("ALTER TABLE ailleurs RENAME TO t");
    question.LierTexte(1, nom);
    QVERIFY(question.Repondre());
  }

  void sizesAreSixtyFourBit() {
    // Beyond 32 bits: cut to its low half, this value would read 705,032,704. It goes through the
    // insertion, the WHERE value and the read, so a cut in one of them shows.
    const qint64 grand = 5'000'000'000LL;
    TableAjout(*base, "t", {"nom", "taille"}).Ajouter({"gros", QVariant::fromValue(grand)});
    Requete rs(*base, "SELECT taille FROM t WHERE taille = ?", {QVariant::fromValue(grand)});
    QVERIFY(!rs.Fin());
    QCOMPARE(rs.Entier(0), grand);
  }

  void transactionRollsBackUnlessCommitted() {
    {
      Transaction transaction(*base);
      TableAjout(*base, "t", {"nom", "taille"}).Ajouter({"perdu", 1});
    }
    QCOMPARE(Requete::NombreLignes(*base, "SELECT * FROM t"), 0);
    try {
      Transaction transaction(*base);
      TableAjout(*base, "t", {"nom", "taille"}).Ajouter({"perdu", 1});
      // The unknown column throws before Valider() is reached, and leaving the block rolls the
      // insertion back. If nothing threw, the row would be committed and the count below would be
      // 1 instead of 0.
      Requete(*base, "SELECT champ_absent FROM t");
      transaction.Valider();
    } catch (const ErreurSqlite&) {
    }
    QCOMPARE(Requete::NombreLignes(*base, "SELECT * FROM t"), 0);
    {
      Transaction transaction(*base);
      TableAjout(*base, "t", {"nom", "taille"}).Ajouter({"garde", 1});
      transaction.Valider();
    }
    QCOMPARE(Noms("SELECT nom FROM t"), QStringList({"garde"}));
  }

  // What the user reads of a failure is French, whatever extended code the engine gives.
  void failuresAreDescribedInFrench_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("erreurSysteme");
    QTest::addColumn<QString>("texte");
    QTest::newRow("full") << SQLITE_FULL << 0 << "Disque plein";
    QTest::newRow("busy") << SQLITE_BUSY << 0 << "Le catalogue est occupé par un autre programme";
    // An extended code keeps its primary code in the low byte: 517 & 255 = 5, which is
    // SQLITE_BUSY, so it shares the text of the plain code.
    QTest::newRow("busy snapshot") << SQLITE_BUSY_SNAPSHOT << 0 << "Le catalogue est occupé par un autre programme";
    QTest::newRow("locked") << SQLITE_LOCKED_SHAREDCACHE << 0 << "Le catalogue est occupé par un autre programme";
    QTest::newRow("read-only") << SQLITE_READONLY_DBMOVED << 0
                               << "Le catalogue est en lecture seule : aucun changement n'est possible.";
    QTest::newRow("cannot open") << SQLITE_CANTOPEN << 0 << "Le catalogue ne peut pas être ouvert";
    QTest::newRow("corrupt") << SQLITE_CORRUPT << 0 << "Le fichier est endommagé ou n'est pas un catalogue";
    QTest::newRow("not a database") << SQLITE_NOTADB << 0 << "Le fichier est endommagé ou n'est pas un catalogue";
    QTest::newRow("write error") << SQLITE_IOERR_WRITE << EIO << "Erreur d'entrée/sortie";
    // The engine reports just an input/output error; the system's error number tells that the disk
    // is full. With EIO, in the row above, the general text stays.
    QTest::newRow("full while growing the shared memory") << SQLITE_IOERR_SHMSIZE << ENOSPC << "Disque plein";
    QTest::newRow("full at a sync") << SQLITE_IOERR_FSYNC << ENOSPC << "Disque plein";
    QTest::newRow("over the quota") << SQLITE_IOERR_WRITE << EDQUOT << "Disque plein";
    QTest::newRow("full when opening") << SQLITE_CANTOPEN << ENOSPC << "Disque plein";
    QTest::newRow("full, and the engine says so") << SQLITE_FULL << ENOSPC << "Disque plein";
    QTest::newRow("an old errno does not colour another failure") << SQLITE_CONSTRAINT << ENOSPC
                                                                   << "Erreur du catalogue (code 19)";
    // The number shown is the full extended code, 2067, and not its primary code 19.
    QTest::newRow("anything else") << SQLITE_CONSTRAINT_UNIQUE << 0 << "Erreur du catalogue (code 2067)";
  }
  void failuresAreDescribedInFrench() {
    QFETCH(int, code);
    QFETCH(int, erreurSysteme);
    QFETCH(QString, texte);
    QCOMPARE(ErreurSqlite(code, "engine words", erreurSysteme).Message, texte);
  }

  void realFailuresCarryTheirFrenchDescription() {
    EcrireFichier(dossier->Fichier("texte.db"), QByteArray(4096, 'x'));
    // Built outside the try block: opening must succeed, as the engine does not look at the
    // content until the first read.
    BaseSqlite texte(dossier->Fichier("texte.db"));
    try {
      Requete(texte, "SELECT * FROM sqlite_master");
      QFAIL("a text file was read as a database");
    } catch (const ErreurSqlite& erreur) {
      QCOMPARE(erreur.Message, QString("Le fichier est endommagé ou n'est pas un catalogue"));
      QVERIFY(erreur.TexteMoteur.contains("not a database"));
    }
  }

  // A write that finds another connection's transaction waits in short slices, asking each
  // time whether to go on: it starts once the other commits, or gives up with SQLITE_BUSY.
  void transactionWaitsForAnotherWriter() {
    base->Executer("PRAGMA journal_mode = WAL");
    BaseSqlite autre(dossier->Fichier("t.db"));
    // Takes the write lock at once. Both connections live on this thread, so the lock is released
    // only when a callback below does it.
    autre.Executer("BEGIN IMMEDIATE");
    autre.Executer("INSERT INTO t VALUES ('autre', 1)");
    int attentes = 0;
    try {
      // Returns true, true, then false: three failed tries make three calls, and the third gives
      // up, which lets the busy error out of the constructor.
      Transaction abandon(*base, [&] { return ++attentes < 3; });
      QFAIL("the write did not wait");
    } catch (const ErreurSqlite& erreur) {
      QVERIFY(erreur.Occupe());
      QCOMPARE(erreur.Message, TexteCatalogueOccupe);
    }
    QCOMPARE(attentes, 3);
    attentes = 0;
    {
      Transaction attente(*base, [&] {
        // The first call just goes on; the second commits the other change, so the third try gets
        // the lock and the count stays at 2.
        if (++attentes == 2) autre.Executer("COMMIT");
        return true;
      });
      TableAjout(*base, "t", {"nom", "taille"}).Ajouter({"apres", 2});
      attente.Valider();
    }
    QCOMPARE(attentes, 2);
    QCOMPARE(Noms("SELECT nom FROM t ORDER BY taille"), QStringList({"autre", "apres"}));
  }

  // A read-only connection opened and closed beside this one leaves its locks held: another
  // program that writes and goes never takes the catalogue for one nobody holds, so the WAL
  // stays and this connection sees its change.
  void readOnlyConnectionKeepsTheOthersLocks() {
    base->Executer("PRAGMA journal_mode = WAL");
    base->Executer("INSERT INTO t VALUES ('avant', 1)");
    const QString chemin = dossier->Fichier("t.db");
    // The read-only connection lasts for this one statement and is closed while `base` stays open
    // on the same file.
    QCOMPARE(Requete(*OuvrirEnLecture(chemin), "SELECT COUNT(*) FROM t").Entier(0), 1);
    // A separate process is needed, because POSIX file locks do not conflict within one process.
    // The test therefore needs the sqlite3 program on the path and fails without it.
    QProcess autre;
    autre.start("sqlite3", {chemin, "INSERT INTO t VALUES ('autre', 2);"});
    QVERIFY(autre.waitForFinished(10000));
    QCOMPARE(autre.exitCode(), 0);
    // The last connection to close a WAL database removes these two files. Finding them shows that
    // the other program saw this connection's lock.
    QVERIFY(QFileInfo::exists(chemin + "-wal"));
    QVERIFY(QFileInfo::exists(chemin + "-shm"));
    QCOMPARE(Noms("SELECT nom FROM t ORDER BY taille"), QStringList({"avant", "autre"}));
  }

  void badSqlAndUnknownFieldThrow() {
    QVERIFY_THROWS_EXCEPTION(ErreurSqlite, Requete(*base, "SELEC nom FROM t"));
    Requete rs(*base, "SELECT nom FROM t");
    // The query itself is valid; asking for a column it does not return throws instead of giving
    // an empty text.
    QVERIFY_THROWS_EXCEPTION(ErreurSqlite, rs.Texte("absent"));
  }
};

// Runs without a graphical application, so the tests need no display.
QTEST_GUILESS_MAIN(TestBaseSqlite)
#include "test_basesqlite.moc"
