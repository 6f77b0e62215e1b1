/*
 * Fills a catalogue with chosen types, builds the list's query with RequeteListeCatalogue and
 * checks both its text and the rows it returns. The text tells whether the format filter was left
 * out, the rows whether the result is still right, and the count query must agree with them.
 * Remplir writes rows by SQL so that it can store types NouveauMorceau is not used for, and Lignes
 * runs a query together with its own values. The last tests cover the early stop in reading types
 * and the two ways of sorting a search.
 */
#include <QTest>

#include "core/catalogue.h"
#include "core/requeteliste.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/requete.h"
#include "platform/sqlite/transaction.h"
#include "testsupport/dossierprogramme.h"

namespace {

// Stored types that an extension cannot give: a row without type, a type stored as bytes.
const QString SansType = QStringLiteral("<null>");
// In SQLite a blob never equals a text, whatever its bytes, so no extension can select such a row.
const QString TypeOctets = QStringLiteral("<blob>");

// The format table: these extensions selected, and WMA beside them, never selected.
TableFormats Selection(const QStringList& extensions) {
  // The index moves on before each entry is written, so DernierFormat ends on the last one filled.
  // An empty selection still leaves WMA in the table, unselected.
  TableFormats formats;
  for (const QString& extension : extensions + QStringList{"WMA"}) {
    ++formats.DernierFormat;
    formats.ExtFormat[formats.DernierFormat] = extension;
    formats.SelFormat[formats.DernierFormat][0] = extension != QLatin1String("WMA");
  }
  return formats;
}

}  // namespace

// The format filter is left out exactly when no stored type is outside the selection; the
// rows shown tell whether it was right to.
class TestRequeteListe : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  std::unique_ptr<BaseSqlite> base;

  // Row i is titled "i <type>", on CD "Alpha" when i is even and "Beta" when it is odd.
  void Remplir(const QStringList& types) {
    Transaction transaction(*base);
    for (qsizetype i = 0; i < types.size(); ++i) {
      const QString& type = types[i];
      // NULL and the blob are written into the statement itself; only a text type gets a mark. The
      // fifth value is added just in that case, so that values and marks stay equal in number.
      const QString valeurType = type == SansType ? QStringLiteral("NULL") : type == TypeOctets ? QStringLiteral("X'4D5033'") : QStringLiteral("?");
      QVariantList valeurs{QStringLiteral("%1 %2").arg(i).arg(type), QStringLiteral("D:\\%1.mp3").arg(i), i,
                           i % 2 ? QStringLiteral("Beta") : QStringLiteral("Alpha")};
      if (valeurType == QLatin1String("?")) valeurs << type;
      Requete(*base, QStringLiteral("INSERT INTO Listdonnees (Nom, Fichier, Taille, Compilation, Type) VALUES (?, ?, ?, ?, %1)").arg(valeurType),
              valeurs);
    }
    transaction.Valider();
  }

  // The marks in the text are bound by position, so Selection must run with the Valeurs of the
  // same query. The field may be any SQL expression.
  QStringList Lignes(const RequeteListe& requete, const QString& champ = QStringLiteral("Nom")) {
    QStringList lignes;
    for (Requete r(*base, requete.Selection(champ), requete.Valeurs); !r.Fin(); r.Suivant()) lignes << r.Texte(0);
    return lignes;
  }

 private slots:
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    base = std::make_unique<BaseSqlite>(dossier->Fichier(NomFichierCatalogue));
    PreparerCatalogue(*base, dossier->Fichier(NomFichierCatalogue));
  }

  void filtreDesFormats_data() {
    QTest::addColumn<QStringList>("stockes");
    QTest::addColumn<QStringList>("selection");
    QTest::addColumn<int>("ligneCD");
    QTest::addColumn<QString>("recherche");
    QTest::addColumn<bool>("filtre");
    QTest::addColumn<QStringList>("lignes");
    // FLAC is selected but not stored, which changes nothing: only stored types need a match in
    // the selection.
    QTest::newRow("every stored type selected") << QStringList{"MP3", "OGG", "MP3"} << QStringList{"MP3", "OGG", "FLAC"}
                                                << 0 << "" << false << QStringList{"0 MP3", "1 OGG", "2 MP3"};
    QTest::newRow("one stored type not selected, last")
        << QStringList{"MP3", "OGG", "XYZ"} << QStringList{"MP3", "OGG"} << 0 << "" << true
        << QStringList{"0 MP3", "1 OGG"};
    QTest::newRow("one stored type not selected, first")
        << QStringList{"MP3", "AAC"} << QStringList{"MP3"} << 0 << "" << true << QStringList{"0 MP3"};
    QTest::newRow("a stored type the table has, not selected")
        << QStringList{"MP3", "WMA"} << QStringList{"MP3"} << 0 << "" << true << QStringList{"0 MP3"};
    QTest::newRow("stored types in other letter cases")
        << QStringList{"mp3", "MP3", "Ogg"} << QStringList{"MP3", "OGG"} << 0 << "" << false
        << QStringList{"0 mp3", "1 MP3", "2 Ogg"};
    // The column's NOCASE folds ASCII only, so "É" is not "é". Leaving the filter out here would
    // wrongly show row 1.
    QTest::newRow("letter case beyond ASCII is not folded")
        << QStringList{"MP3", "É"} << QStringList{"MP3", "é"} << 0 << "" << true << QStringList{"0 MP3"};
    QTest::newRow("a row without type") << QStringList{"MP3", SansType} << QStringList{"MP3"} << 0 << "" << true
                                        << QStringList{"0 MP3"};
    // An empty text is not NULL: it is found by the seek from '' upwards, and it matches no
    // extension.
    QTest::newRow("an empty type") << QStringList{"MP3", ""} << QStringList{"MP3"} << 0 << "" << true
                                   << QStringList{"0 MP3"};
    QTest::newRow("a type stored as bytes") << QStringList{"MP3", TypeOctets} << QStringList{"MP3"} << 0 << "" << true
                                            << QStringList{"0 MP3"};
    // With no stored type there is none outside the selection, so the filter is left out.
    QTest::newRow("empty catalogue") << QStringList{} << QStringList{"MP3"} << 0 << "" << false << QStringList{};
    // The condition is then the constant 0, which does not mention Type; hence false here although
    // no row is shown.
    QTest::newRow("no format selected: no row, not even of type X")
        << QStringList{"MP3", "X"} << QStringList{} << 0 << "" << false << QStringList{};
    QTest::newRow("one CD, every stored type selected")
        << QStringList{"MP3", "OGG", "OGG"} << QStringList{"MP3", "OGG"} << 1 << "" << false
        << QStringList{"0 MP3", "2 OGG"};
    // Types are read over the whole catalogue, not per CD, so XYZ on Beta keeps the filter even
    // though Alpha has no such row.
    QTest::newRow("one CD, a type of another CD not selected")
        << QStringList{"MP3", "XYZ", "OGG"} << QStringList{"MP3", "OGG"} << 1 << "" << true
        << QStringList{"0 MP3", "2 OGG"};
    QTest::newRow("search, every stored type selected")
        << QStringList{"MP3", "OGG", "OGG"} << QStringList{"MP3", "OGG"} << 0 << "og" << false
        << QStringList{"1 OGG", "2 OGG"};
    // "g" is found only in the two OGG titles, and OGG is not selected; the search and the filter
    // must both hold.
    QTest::newRow("search, a found type not selected")
        << QStringList{"MP3", "OGG", "OGG", "XYZ"} << QStringList{"MP3", "XYZ"} << 0 << "g" << true << QStringList{};
  }
  void filtreDesFormats() {
    QFETCH(QStringList, stockes);
    QFETCH(QStringList, selection);
    QFETCH(int, ligneCD);
    QFETCH(QString, recherche);
    QFETCH(bool, filtre);
    QFETCH(QStringList, lignes);
    Remplir(stockes);
    ChoixListe choix;
    choix.LigneCD = ligneCD;
    // Stored as "Alpha", so the CD comparison has to ignore letter case. The name is not used when
    // ligneCD is 0.
    choix.NomCD = QStringLiteral("alpha");
    choix.Recherche = recherche;
    const RequeteListe requete = RequeteListeCatalogue(*base, choix, Selection(selection));
    QCOMPARE(requete.Conditions.contains(QLatin1String("Type")), filtre);
    QCOMPARE(Lignes(requete), lignes);
    QCOMPARE(Requete(*base, requete.Compte(), requete.Valeurs).Entier(0), lignes.size());
  }

  // Reading the types stops once there are more of them than selected extensions.
  void typesLusAuPlus() {
    Remplir({"AAC", "FLAC", "flac", "MP3", "OGG", SansType});
    // The limit of 10 is not reached. The null for the row without type comes first because it has
    // its own query, and FLAC and flac count as one.
    QCOMPARE(LireTypesPresents(*base, 10), (QStringList{QString(), "AAC", "FLAC", "MP3", "OGG"}));
    // Reading stops at 2 + 1 entries, the null included: with two extensions selected, a third
    // type is enough to know that one is not selected.
    QCOMPARE(LireTypesPresents(*base, 2), (QStringList{QString(), "AAC", "FLAC"}));
  }

  // A search read whole sorts what it finds: the same rows in the same order as the walk of
  // the order's index, equal values included (letter case, accents, one size).
  void lectureEntiereMemeOrdre_data() {
    QTest::addColumn<int>("tri");
    QTest::addColumn<QString>("champ");
    QTest::newRow("by title") << 1 << "Nom";
    QTest::newRow("by path") << 2 << "Fichier";
    QTest::newRow("by size") << 3 << "Taille";
  }
  void lectureEntiereMemeOrdre() {
    QFETCH(int, tri);
    QFETCH(QString, champ);
    {
      Transaction transaction(*base);
      AjoutMorceaux ajout(*base);
      // Types and titles run in step over 4, paths over 3 and sizes over 2, so the 12 rows hold
      // many equal values for the sort to settle.
      const char* const types[] = {"OGG", "MP3", "FLAC", "MP3"};
      const char* const titres[] = {"Été rock", "ÉTÉ ROCK", "été rock", "Rock"};
      for (int i = 0; i < 12; ++i)
        ajout.Ajouter(NouveauMorceau(QString::fromUtf8(titres[i % 4]), i % 3 ? "D:\\Rock.mp3" : "d:\\rock.MP3",
                                     100 + i % 2, "Alpha", QString::fromLatin1(types[i % 4])));
      transaction.Valider();
    }
    ChoixListe choix;
    choix.LigneCD = 0;
    choix.Recherche = QStringLiteral("rock");
    choix.Tri = tri;
    const TableFormats formats = Selection({"MP3", "OGG"});
    // The rowid tells apart rows whose sorted value is the same; without it, two of them swapped
    // would go unnoticed.
    const QString colonnes = QStringLiteral("rowid || ' ' || ") + champ;
    const QStringList parIndex = Lignes(RequeteListeCatalogue(*base, choix, formats), colonnes);
    choix.LectureEntiere = true;
    QCOMPARE(Lignes(RequeteListeCatalogue(*base, choix, formats), colonnes), parIndex);
    // The three FLAC rows of the 12 are not selected, which leaves 9. The number also keeps two
    // empty lists from passing as the same order.
    QCOMPARE(parIndex.size(), 9);
  }
};

QTEST_GUILESS_MAIN(TestRequeteListe)
#include "test_requeteliste.moc"
