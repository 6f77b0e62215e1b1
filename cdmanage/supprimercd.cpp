#include "cdmanage/supprimercd.h"

#include <sqlite3.h>

#include "core/reessai.h"
#include "core/demarrage.h"
#include "core/grandcache.h"
#include "core/proprietesaudio.h"
#include "core/utilisateur.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/erreursqlite.h"
#include "platform/sqlite/requete.h"
#include "platform/sqlite/transaction.h"

bool ConfirmerSuppression(Utilisateur& utilisateur, bool tous, const QString& nom) {
  const QString debut = QStringLiteral("Êtes-vous sûr de vouloir supprimer\r\n");
  if (tous)
    return utilisateur.Question(debut + QStringLiteral("tous les CD ?"), TitreAttention,
                                Utilisateur::SorteQuestion::Avertissement);
  return utilisateur.Question(debut + QStringLiteral("le CD ") + nom + QStringLiteral(" ?"), TitreAttention,
                              Utilisateur::SorteQuestion::AvertissementGrave);
}

qint64 EffacerCD(Etat& etat, Utilisateur& utilisateur, bool tous, const QString& nom) {
  etat.Abandon = 0;
  BaseSqlite& base = *etat.BaseCatalogue;
  if (base.LectureSeule()) throw ErreurSqlite(SQLITE_READONLY);
  // Held off, the triggers no longer make the engine gather the rowids first: it deletes as it
  // walks the index, and in the default cache each row's index pages would be spilled and
  // read back.
  const GrandCache cache(base);
  const auto effaces = AvecReessai(etat, utilisateur, [&] {
    Transaction transaction(base, AttendreLeCatalogue(utilisateur));
    // The side rows go by one statement too, never one trigger per row.
    const qint64 nombre = tous ? SupprimerToutesLignes(base) : SupprimerLignesCD(base, nom);
    transaction.Valider();
    return nombre;
  });
  return effaces.value_or(0);
}
