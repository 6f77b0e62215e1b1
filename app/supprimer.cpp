/*
 * Deletes one CD, or the whole catalogue with --tous, through EffacerCD once the arguments and
 * write access are checked.
 */
#include "app/supprimer.h"

#include <QTextStream>
#include <cstdio>

#include "app/renommer.h"
#include "cdmanage/supprimercd.h"
#include "core/demarrage.h"
#include "platform/sqlite/erreursqlite.h"

int Supprimer(Etat& etat, const QStringList& arguments) {
  QTextStream erreurs(stderr);
  if (arguments.size() != 1 || arguments[0].trimmed().isEmpty()) {
    erreurs << QStringLiteral("Usage : tunevault-cli supprimer NOM|--tous\n");
    return 2;
  }
  // Compared before trimming, so " --tous" with a leading blank is taken as a CD name.
  const bool tous = arguments[0] == QLatin1String("--tous");
  const QString nom = tous ? QString() : arguments[0].trimmed();
  if (etat.BaseCatalogue->LectureSeule()) {
    erreurs << TexteLectureSeule << "\n";
    return 1;
  }
  UtilisateurCommande utilisateur;
  erreurs.flush();
  const qint64 effaces = EffacerCD(etat, utilisateur, tous, nom);
  if (etat.Abandon == 1) return 1;
  // Zero rows is a failure only for a named CD; emptying an already empty catalogue prints 0 and
  // succeeds.
  if (effaces == 0 && !tous) {
    erreurs << TexteAucunCD(nom) << "\n";
    return 1;
  }
  std::printf("%lld\n", static_cast<long long>(effaces));
  return std::fflush(stdout) == 0 ? 0 : 1;
}
