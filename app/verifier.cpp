#include "app/verifier.h"

#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

#include "core/catalogue.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/comparaison.h"
#include "platform/sqlite/erreursqlite.h"
#include "platform/sqlite/requete.h"

namespace {

QStringList Problemes(const QString& chemin) {
  QStringList problemes;
  try {
    BaseSqlite base(chemin, BaseSqlite::Ouverture::LectureSeule);
    // The indexes are checked against the order they were sorted by, not the newest one.
    const int ordre = OrdreDuFichier(base);
    if (ordre < VersionOrdreCatalogue) base.ChoisirOrdre(ordre);
    for (Requete integrite(base, QStringLiteral("PRAGMA integrity_check")); !integrite.Fin(); integrite.Suivant())
      if (const QString ligne = integrite.Texte(0); ligne != QLatin1String("ok"))
        problemes << QStringLiteral("Fichier endommagé : %1").arg(ligne);
    if (!TableCatalogueExiste(base)) {
      problemes << QStringLiteral("La table Listdonnees est absente");
      return problemes;
    }
    if (const QStringList champs = ChampsManquants(base); !champs.isEmpty())
      problemes << QStringLiteral("La table Listdonnees n'a pas les champs %1").arg(champs.join(QStringLiteral(", ")));
    for (const QString& index : IndexManquants(base)) problemes << QStringLiteral("L'index %1 est absent").arg(index);
  } catch (const ErreurSqlite& erreur) {
    problemes << QStringLiteral("Le catalogue ne peut pas être lu : %1").arg(erreur.Message);
  }
  return problemes;
}

}  // namespace

int Verifier(const QString& cheminAppli, const QStringList& arguments) {
  if (!arguments.isEmpty()) {
    QTextStream(stderr) << QStringLiteral("Usage : tunevault-cli verifier\n");
    return 2;
  }
  const QString chemin = cheminAppli + NomFichierCatalogue;
  // Opening a missing file would make an empty one.
  const QStringList problemes = QFileInfo::exists(chemin)
                                    ? Problemes(chemin)
                                    : QStringList{QStringLiteral("Le catalogue \"%1\" n'existe pas").arg(chemin)};
  QTextStream sortie(stdout);
  if (problemes.isEmpty()) sortie << "ok\n";
  for (const QString& probleme : problemes) sortie << probleme << "\n";
  sortie.flush();
  return problemes.isEmpty() && std::fflush(stdout) == 0 ? 0 : 1;
}
