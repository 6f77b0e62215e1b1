#include <QFileInfo>
#include <QTest>

#include "core/catalogue.h"
#include "core/proprietesaudio.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/requete.h"
#include "platform/sqlite/transaction.h"
#include "testsupport/dossierprogramme.h"

namespace {

constexpr int NombreLignes = 20000;

// Every statement the connection runs, as it runs it.
struct Trace {
  QStringList Textes;
  static int Noter(unsigned, void* trace, void* instruction, void*) {
    char* texte = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(instruction));
    static_cast<Trace*>(trace)->Textes << QString::fromUtf8(texte);
    sqlite3_free(texte);
    return 0;
  }
};

// What a catalogue's indexes hold, page by page: their root pages and every entry of each.
QStringList Index(BaseSqlite& base) {
  QStringList index;
  for (Requete r(base, "SELECT name, rootpage FROM sqlite_master WHERE type = 'index' ORDER BY name"); !r.Fin(); r.Suivant())
    index << r.Texte(0) + " " + QString::number(r.Entier(1));
  return index;
}

}  // namespace

// The side table of the sound properties beside Listdonnees: made for an older catalogue at
// its first writable open without touching the indexes, missing in one opened read only,
// and kept beside the rows by the triggers whatever changes them.
class TestProprietesAudio : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  QString chemin;

  // A catalogue of an older version: the rows and indexes of today, no side table.
  void Ancien() {
    BaseSqlite base(chemin);
    PreparerCatalogue(base, chemin);
    base.Executer("DROP TRIGGER ProprietesAudioSuppression; DROP TRIGGER ProprietesAudioRenommage;"
                  "DROP TRIGGER ProprietesAudioTitre; DROP TABLE ProprietesAudio");
    Transaction transaction(base);
    AjoutMorceaux ajout(base);
    for (int i = 0; i < NombreLignes; ++i)
      ajout.Ajouter(NouveauMorceau(QString("Titre %1").arg(i), QString("D:\\Album %1\\%2.mp3").arg(i / 20).arg(i), i,
                                   QString("CD %1").arg(i % 7), "MP3"));
    transaction.Valider();
    base.Executer("PRAGMA wal_checkpoint(TRUNCATE)");
  }

  void Proprietes(BaseSqlite& base, const QString& cd, const QString& fichier, qint64 valeur) {
    Requete(base,
            "INSERT INTO ProprietesAudio (Compilation, Fichier, Taille, Modification, Duree, Debit, Frequence, Canaux)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {cd, fichier, valeur, valeur + 1, valeur + 2, valeur + 3, valeur + 4, 2});
  }
  QStringList Cles(BaseSqlite& base) {
    QStringList cles;
    for (Requete r(base, "SELECT Compilation, Fichier, Modification FROM ProprietesAudio ORDER BY 1, 2"); !r.Fin(); r.Suivant())
      cles << r.Texte(0) + " | " + r.Texte(1) + " | " + (r.Champ(2).isNull() ? QString("NULL") : r.Texte(2));
    return cles;
  }

 private slots:
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    chemin = dossier->Fichier("Tunevault.mdb");
  }
  void cleanup() { dossier.reset(); }

  // The table comes empty in one short write: no index is rebuilt or rewritten.
  void olderCatalogueGainsItEmpty() {
    Ancien();
    QStringList indexAvant;
    {
      BaseSqlite base(chemin, BaseSqlite::Ouverture::LectureSeule);
      indexAvant = Index(base);
    }
    const QStringList lignesAvant = [&] {
      BaseSqlite base(chemin, BaseSqlite::Ouverture::LectureSeule);
      QStringList lignes;
      for (Requete r(base, "SELECT Nom, Type FROM Listdonnees INDEXED BY ListdonneesNom ORDER BY Nom, Type"); !r.Fin();
           r.Suivant())
        lignes << r.Texte(0);
      return lignes;
    }();
    BaseSqlite base(chemin);
    Trace trace;
    sqlite3_trace_v2(base.Connexion(), SQLITE_TRACE_STMT, Trace::Noter, &trace);
    PreparerCatalogue(base, chemin);
    sqlite3_trace_v2(base.Connexion(), 0, nullptr, nullptr);
    QVERIFY(TableProprietesExiste(base));
    QCOMPARE(DeclencheursProprietesManquants(base), QStringList());
    QCOMPARE(Requete(base, "SELECT count(*) FROM ProprietesAudio").Entier(0), qint64(0));
    QVERIFY(trace.Textes.filter("REINDEX", Qt::CaseInsensitive).isEmpty());
    QVERIFY(!trace.Textes.filter("CREATE TABLE IF NOT EXISTS ProprietesAudio").isEmpty());
    QVERIFY(!trace.Textes.filter("BEGIN", Qt::CaseInsensitive).isEmpty());
    // The pages written, still in the WAL: the schema's and the new table's root, a few
    // against the hundreds of index pages a rebuild would write.
    const qint64 taillePage = Requete(base, "PRAGMA page_size").Entier(0);
    const qint64 pages = (QFileInfo(chemin + "-wal").size() - 32) / (taillePage + 24);
    QVERIFY2(pages <= 6, qPrintable(QString::number(pages)));
    QCOMPARE(Index(base), indexAvant);
    QStringList lignes;
    for (Requete r(base, "SELECT Nom, Type FROM Listdonnees INDEXED BY ListdonneesNom ORDER BY Nom, Type"); !r.Fin();
         r.Suivant())
      lignes << r.Texte(0);
    QCOMPARE(lignes, lignesAvant);
  }

  // Browsing an older catalogue that cannot be written needs no side table.
  void readOnlyOlderCatalogue() {
    Ancien();
    BaseSqlite base(chemin, BaseSqlite::Ouverture::LectureSeule);
    PreparerCatalogue(base, chemin);
    QVERIFY(!TableProprietesExiste(base));
    const ProprietesStockees stockees = ProprietesDuMorceau(base, "CD 1", "D:\\Album 0\\1.mp3");
    QCOMPARE(stockees.Taille, qint64(-1));
    QCOMPARE(stockees.Audio, ProprietesAudio{});
  }

  // A side table made before the readers' version was kept gains the column at the next
  // writable open, its rows kept with no version: their files are read again.
  void olderSideTableGainsReadersVersion() {
    {
      BaseSqlite base(chemin);
      PreparerCatalogue(base, chemin);
      Proprietes(base, "CD 1", "D:\\Album 0\\1.mp3", 10);
      base.Executer("ALTER TABLE ProprietesAudio DROP COLUMN Lecture");
      QVERIFY(!ColonneLectureExiste(base));
    }
    {
      BaseSqlite base(chemin, BaseSqlite::Ouverture::LectureSeule);
      PreparerCatalogue(base, chemin);
      QVERIFY(!ColonneLectureExiste(base));
    }
    BaseSqlite base(chemin);
    PreparerCatalogue(base, chemin);
    QVERIFY(ColonneLectureExiste(base));
    QCOMPARE(Requete(base, "SELECT count(*) FROM ProprietesAudio WHERE Lecture IS NULL AND Taille = 10").Entier(0), qint64(1));
    QCOMPARE(DeclencheursProprietesManquants(base), QStringList());
  }

  // A trigger dropped by another tool comes back at the next writable open.
  void missingTriggerIsMadeAgain() {
    {
      BaseSqlite base(chemin);
      PreparerCatalogue(base, chemin);
      base.Executer("DROP TRIGGER ProprietesAudioRenommage");
      QCOMPARE(DeclencheursProprietesManquants(base), QStringList{"ProprietesAudioRenommage"});
    }
    BaseSqlite base(chemin);
    PreparerCatalogue(base, chemin);
    QCOMPARE(DeclencheursProprietesManquants(base), QStringList());
  }

  // Every change of a row by plain SQL: its side row follows, keyed byte for byte.
  void triggersFollowTheRows_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("cles");
    const QStringList avant = {"Jazz | D:\\a.mp3 | 11", "Jazz | D:\\b.mp3 | 21", "jazz | D:\\a.mp3 | 31"};
    QTest::newRow("nothing") << "SELECT 1" << avant;
    QTest::newRow("a row deleted") << "DELETE FROM Listdonnees WHERE Fichier = 'D:\\b.mp3'"
                                   << QStringList{"Jazz | D:\\a.mp3 | 11", "jazz | D:\\a.mp3 | 31"};
    QTest::newRow("a CD renamed in letter case only")
        << "UPDATE Listdonnees SET Compilation = 'JAZZ' WHERE Compilation = 'Jazz' COLLATE BINARY"
        << QStringList{"JAZZ | D:\\a.mp3 | 11", "JAZZ | D:\\b.mp3 | 21", "jazz | D:\\a.mp3 | 31"};
    QTest::newRow("a path changed") << "UPDATE Listdonnees SET Fichier = 'D:\\c.mp3' WHERE Fichier = 'D:\\b.mp3'"
                                    << QStringList{"Jazz | D:\\a.mp3 | 11", "Jazz | D:\\c.mp3 | 21", "jazz | D:\\a.mp3 | 31"};
    QTest::newRow("a CD name taken away") << "UPDATE Listdonnees SET Compilation = NULL WHERE Fichier = 'D:\\b.mp3'"
                                          << QStringList{"Jazz | D:\\a.mp3 | 11", "jazz | D:\\a.mp3 | 31"};
    QTest::newRow("a title changed by hand")
        << "UPDATE Listdonnees SET Nom = 'Autre' WHERE Fichier = 'D:\\b.mp3'"
        << QStringList{"Jazz | D:\\a.mp3 | 11", "Jazz | D:\\b.mp3 | NULL", "jazz | D:\\a.mp3 | 31"};
    QTest::newRow("a title and CD changed at once")
        << "UPDATE Listdonnees SET Nom = 'Autre', Compilation = 'Blues' WHERE Fichier = 'D:\\b.mp3'"
        << QStringList{"Blues | D:\\b.mp3 | NULL", "Jazz | D:\\a.mp3 | 11", "jazz | D:\\a.mp3 | 31"};
  }
  void triggersFollowTheRows() {
    QFETCH(QString, sql);
    QFETCH(QStringList, cles);
    BaseSqlite base(chemin);
    PreparerCatalogue(base, chemin);
    for (const auto& [cd, fichier, valeur] :
         {std::tuple{"Jazz", "D:\\a.mp3", 10}, std::tuple{"Jazz", "D:\\b.mp3", 20}, std::tuple{"jazz", "D:\\a.mp3", 30}}) {
      Requete(base, "INSERT INTO Listdonnees VALUES ('t', ?, 1, ?, 'MP3', 't', 'f')", {fichier, cd});
      Proprietes(base, cd, fichier, valeur);
    }
    Requete(base, sql);
    QCOMPARE(Cles(base), cles);
  }

  // The deletion of a CD before its rows are written again takes every spelling of its name.
  void cdDeletedWithItsSideRows() {
    BaseSqlite base(chemin);
    PreparerCatalogue(base, chemin);
    for (const auto& [cd, fichier] : {std::pair{"Jazz", "D:\\a.mp3"}, std::pair{"JAZZ", "D:\\b.mp3"}, std::pair{"Rock", "D:\\a.mp3"}}) {
      Requete(base, "INSERT INTO Listdonnees VALUES ('t', ?, 1, ?, 'MP3', 't', 'f')", {fichier, cd});
      Proprietes(base, cd, fichier, 1);
    }
    Transaction transaction(base);
    SupprimerLignesCD(base, "jazz");
    transaction.Valider();
    QCOMPARE(Cles(base), QStringList{"Rock | D:\\a.mp3 | 2"});
    QCOMPARE(Requete(base, "SELECT count(*) FROM Listdonnees").Entier(0), qint64(1));
    // The triggers are on again.
    Requete(base, "DELETE FROM Listdonnees");
    QCOMPARE(Cles(base), QStringList());
  }
};

QTEST_GUILESS_MAIN(TestProprietesAudio)
#include "test_proprietesaudio.moc"
