/*
 * Runs a change of the catalogue for a command with nobody to ask. ModifierCD refuses a read-only
 * base before calling the change, then turns its row count and the Abandon flag into a message and
 * an exit code.
 */
#include "app/modifiercd.h"

#include <QTextStream>

#include "app/optionscommande.h"
#include "app/sortiestandard.h"
#include "app/utilisateurcommande.h"
#include "cdmanage/nomcd.h"
#include "core/demarrage.h"
#include "platform/sqlite/erreursqlite.h"

QString TexteAucunCD(const QString& nom) { return QStringLiteral("Aucun CD ne porte le nom %1").arg(nom); }

QString NomCDArgument(const QString& argument) {
  const QString nom = argument.trimmed();
  if (const QString refus = RefusNomCD(nom); !refus.isEmpty()) throw ErreurOption{refus};
  return nom;
}

// The base must already be open, since it is used without a test.
bool CatalogueModifiable(const Etat& etat, QTextStream& erreurs) {
  if (!etat.BaseCatalogue->LectureSeule()) return true;
  erreurs << TexteLectureSeule << "\n";
  return false;
}

int ModifierCD(Etat& etat, QTextStream& erreurs, const QString& aucunCD, const QString& fait,
               const std::function<qint64(Utilisateur& utilisateur)>& modifier) {
  if (!CatalogueModifiable(etat, erreurs)) return 1;
  UtilisateurCommande utilisateur;
  // The user writes on stderr through a stream of its own.
  erreurs.flush();
  const qint64 modifies = modifier(utilisateur);
  // Tested before the row count, so that giving up is not also reported as a CD not found.
  if (etat.Abandon == 1) return 1;
  if (modifies == 0 && !aucunCD.isEmpty()) {
    erreurs << aucunCD << "\n";
    return 1;
  }
  return EcrireNombre(modifies, fait);
}
