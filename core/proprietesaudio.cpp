#include "core/proprietesaudio.h"

#include <sqlite3.h>

#include "core/catalogue.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/requete.h"

namespace {

// The keys compare BINARY, whatever the collation of the other side: a CD renamed only in
// letter case must still move its properties, and SANSCASSE would find the old key equal.
const char* const SchemaProprietes =
    "CREATE TABLE IF NOT EXISTS ProprietesAudio ("
    " Compilation TEXT NOT NULL,"
    " Fichier TEXT NOT NULL,"
    " Taille INTEGER,"
    " Modification INTEGER,"
    " Duree INTEGER,"
    " Debit INTEGER,"
    " Frequence INTEGER,"
    " Canaux INTEGER,"
    " Lecture INTEGER,"
    " PRIMARY KEY (Compilation, Fichier)) WITHOUT ROWID;"
    "CREATE TRIGGER IF NOT EXISTS ProprietesAudioSuppression AFTER DELETE ON Listdonnees BEGIN"
    " DELETE FROM ProprietesAudio"
    "  WHERE Compilation = old.Compilation COLLATE BINARY AND Fichier = old.Fichier COLLATE BINARY;"
    " END;"
    // A row given no CD name or no path can have no side row: it loses it, and the other
    // tool's statement still succeeds.
    "CREATE TRIGGER IF NOT EXISTS ProprietesAudioRenommage AFTER UPDATE OF Compilation, Fichier ON Listdonnees BEGIN"
    " DELETE FROM ProprietesAudio WHERE (new.Compilation IS NULL OR new.Fichier IS NULL)"
    "  AND Compilation = old.Compilation COLLATE BINARY AND Fichier = old.Fichier COLLATE BINARY;"
    " UPDATE OR REPLACE ProprietesAudio SET Compilation = new.Compilation, Fichier = new.Fichier"
    "  WHERE Compilation = old.Compilation COLLATE BINARY AND Fichier = old.Fichier COLLATE BINARY;"
    " END;"
    // A title or size changed by hand is no longer what the file gives: the next re-scan
    // reads the file again. The side row is under the old key or the new one, whichever
    // trigger comes first.
    "CREATE TRIGGER IF NOT EXISTS ProprietesAudioTitre AFTER UPDATE OF Nom, Taille ON Listdonnees BEGIN"
    " UPDATE ProprietesAudio SET Modification = NULL"
    "  WHERE Compilation = old.Compilation COLLATE BINARY AND Fichier = old.Fichier COLLATE BINARY;"
    " UPDATE ProprietesAudio SET Modification = NULL"
    "  WHERE Compilation = new.Compilation COLLATE BINARY AND Fichier = new.Fichier COLLATE BINARY;"
    " END;";

// The connection's triggers held off for one deletion, back as they were however it ends.
class SansDeclencheurs {
 public:
  explicit SansDeclencheurs(BaseSqlite& base) : connexion(base.Connexion()) {
    sqlite3_db_config(connexion, SQLITE_DBCONFIG_ENABLE_TRIGGER, -1, &actifs);
    sqlite3_db_config(connexion, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  }
  ~SansDeclencheurs() { sqlite3_db_config(connexion, SQLITE_DBCONFIG_ENABLE_TRIGGER, actifs, nullptr); }
  SansDeclencheurs(const SansDeclencheurs&) = delete;
  SansDeclencheurs& operator=(const SansDeclencheurs&) = delete;

 private:
  sqlite3* const connexion;
  int actifs = 1;
};

}  // namespace

void CreerTableProprietes(BaseSqlite& base) {
  base.Executer(SchemaProprietes);
  // A table made before the readers' version was kept gains it empty: its rows are read again.
  if (!ColonneLectureExiste(base)) base.Executer("ALTER TABLE ProprietesAudio ADD COLUMN Lecture INTEGER");
}

bool ColonneLectureExiste(BaseSqlite& base) {
  return ChampsAbsents(base, TableProprietes, {"Lecture"}).isEmpty();
}

QStringList DeclencheursProprietesManquants(BaseSqlite& base) {
  QStringList manquants;
  for (const QString& nom : DeclencheursProprietes)
    if (!ObjetSchemaExiste(base, QStringLiteral("trigger"), nom)) manquants << nom;
  return manquants;
}

bool TableProprietesExiste(BaseSqlite& base) { return ObjetSchemaExiste(base, QStringLiteral("table"), TableProprietes); }

qint64 SupprimerLignesCD(BaseSqlite& base, const QString& cd) {
  if (!TableProprietesExiste(base)) {
    Requete(base, QStringLiteral("DELETE FROM Listdonnees WHERE Compilation = ?"), {cd});
    return sqlite3_changes64(base.Connexion());
  }
  const SansDeclencheurs sans(base);
  // Every spelling of the name the rows have, byte for byte, as the triggers would find them.
  Requete(base,
          QStringLiteral("DELETE FROM ProprietesAudio WHERE Compilation IN"
                         " (SELECT DISTINCT Compilation COLLATE BINARY FROM Listdonnees WHERE Compilation = ?)"),
          {cd});
  Requete(base, QStringLiteral("DELETE FROM Listdonnees WHERE Compilation = ?"), {cd});
  return sqlite3_changes64(base.Connexion());
}

qint64 SupprimerToutesLignes(BaseSqlite& base) {
  if (!TableProprietesExiste(base)) {
    Requete(base, QStringLiteral("DELETE FROM Listdonnees"));
    return sqlite3_changes64(base.Connexion());
  }
  // A trigger on the table would make the engine delete its rows one by one.
  const SansDeclencheurs sans(base);
  Requete(base, QStringLiteral("DELETE FROM ProprietesAudio"));
  Requete(base, QStringLiteral("DELETE FROM Listdonnees"));
  return sqlite3_changes64(base.Connexion());
}

ProprietesStockees ProprietesDuMorceau(BaseSqlite& base, const QString& compilation, const QString& fichier) {
  ProprietesStockees stockees;
  if (!TableProprietesExiste(base)) return stockees;
  Requete ligne(base,
                QStringLiteral("SELECT Taille, Modification, Duree, Debit, Frequence, Canaux FROM ProprietesAudio"
                               " WHERE Compilation = ? AND Fichier = ?"),
                {compilation, fichier});
  if (ligne.Fin()) return stockees;
  stockees.Taille = ligne.Champ(0).isNull() ? -1 : ligne.Entier(0);
  stockees.Modification = ligne.Champ(1).isNull() ? -1 : ligne.Entier(1);
  stockees.Audio = ProprietesDeLaLigne(ligne, 2);
  return stockees;
}

ProprietesAudio ProprietesDeLaLigne(const Requete& ligne, int premiere) {
  const auto valeur = [&](int decalage) -> std::optional<qint64> {
    const QVariant v = ligne.Champ(premiere + decalage);
    if (v.isNull()) return std::nullopt;
    return v.toLongLong();
  };
  ProprietesAudio proprietes;
  proprietes.DureeMs = valeur(0);
  for (auto [decalage, champ] : {std::pair{1, &proprietes.DebitKbits}, {2, &proprietes.FrequenceHz}, {3, &proprietes.Canaux}})
    if (const auto v = valeur(decalage)) *champ = int(*v);
  return proprietes;
}
