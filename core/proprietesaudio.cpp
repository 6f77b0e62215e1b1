#include "core/proprietesaudio.h"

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
    " PRIMARY KEY (Compilation, Fichier)) WITHOUT ROWID;"
    "CREATE TRIGGER IF NOT EXISTS ProprietesAudioSuppression AFTER DELETE ON Listdonnees BEGIN"
    " DELETE FROM ProprietesAudio"
    "  WHERE Compilation = old.Compilation COLLATE BINARY AND Fichier = old.Fichier COLLATE BINARY;"
    " END;"
    "CREATE TRIGGER IF NOT EXISTS ProprietesAudioRenommage AFTER UPDATE OF Compilation, Fichier ON Listdonnees BEGIN"
    " UPDATE OR REPLACE ProprietesAudio SET Compilation = new.Compilation, Fichier = new.Fichier"
    "  WHERE Compilation = old.Compilation COLLATE BINARY AND Fichier = old.Fichier COLLATE BINARY;"
    " END;";

std::optional<int> Valeur(const Requete& r, int colonne) {
  const QVariant v = r.Champ(colonne);
  if (v.isNull()) return std::nullopt;
  return int(v.toLongLong());
}

}  // namespace

void CreerTableProprietes(BaseSqlite& base) { base.Executer(SchemaProprietes); }

bool TableProprietesExiste(BaseSqlite& base) {
  Requete table(base, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                {TableProprietes});
  return !table.Fin();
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
  if (!ligne.Champ(2).isNull()) stockees.Audio.DureeMs = ligne.Entier(2);
  stockees.Audio.DebitKbits = Valeur(ligne, 3);
  stockees.Audio.FrequenceHz = Valeur(ligne, 4);
  stockees.Audio.Canaux = Valeur(ligne, 5);
  return stockees;
}
