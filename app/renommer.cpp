/*
 * Renames a CD of the catalogue. The arguments are checked first (exit code 2), then that the
 * catalogue can be written, before RenommerCD does the work and returns the number of rows
 * changed.
 */
#include "app/renommer.h"

#include <QTextStream>
#include <cstdio>

#include "cdmanage/nomcd.h"
#include "cdmanage/renommercd.h"
#include "core/demarrage.h"
#include "platform/sqlite/erreursqlite.h"

QString TexteAucunCD(const QString& nom) { return QStringLiteral("Aucun CD ne porte le nom %1").arg(nom); }

int Renommer(Etat& etat, const QStringList& arguments) {
  QTextStream erreurs(stderr);
  if (arguments.size() != 2 || arguments[0].trimmed().isEmpty()) {
    erreurs << QStringLiteral("Usage : tunevault-cli renommer ANCIEN NOUVEAU\n");
    return 2;
  }
  const QString ancien = arguments[0].trimmed();
  // Trimmed before the check, so the name examined is the very one stored.
  const QString nouveau = arguments[1].trimmed();
  if (const QString refus = RefusNomCD(nouveau); !refus.isEmpty()) {
    erreurs << refus << "\n";
    return 2;
  }
  if (etat.BaseCatalogue->LectureSeule()) {
    erreurs << TexteLectureSeule << "\n";
    return 1;
  }
  UtilisateurCommande utilisateur;
  erreurs.flush();
  const qint64 renommes = RenommerCD(etat, utilisateur, ancien, nouveau);
  // Tested before the count, so that an abandoned renaming is not told as a CD that was not found.
  if (etat.Abandon == 1) return 1;
  if (renommes == 0) {
    erreurs << TexteAucunCD(ancien) << "\n";
    return 1;
  }
  std::printf("%lld\n", static_cast<long long>(renommes));
  return std::fflush(stdout) == 0 ? 0 : 1;
}
