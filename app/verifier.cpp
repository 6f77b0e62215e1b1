#include "app/verifier.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include "app/sortiestandard.h"
#include "core/catalogue.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/comparaison.h"
#include "platform/sqlite/erreursqlite.h"
#include "platform/sqlite/requete.h"

namespace {

// The engine words its findings in English: the user reads what is damaged, in French, and
// where when the engine names an index or a page.
QString DommageEnFrancais(const QString& constat) {
  static const QRegularExpression index(QStringLiteral("index (\\w+)"));
  static const QRegularExpression page(QStringLiteral("page (\\d+)"));
  if (const QRegularExpressionMatch trouve = index.match(constat); trouve.hasMatch())
    return QStringLiteral("Fichier endommagé : l'index %1 ne correspond plus à la table").arg(trouve.captured(1));
  if (const QRegularExpressionMatch trouve = page.match(constat); trouve.hasMatch())
    return QStringLiteral("Fichier endommagé : la page %1 du fichier est incohérente").arg(trouve.captured(1));
  return QStringLiteral("Fichier endommagé : une partie du fichier est incohérente");
}

QStringList Problemes(const QString& chemin) {
  QStringList problemes;
  try {
    const std::unique_ptr<BaseSqlite> ouverte = OuvrirEnLecture(chemin);
    BaseSqlite& base = *ouverte;
    // The indexes are checked against the order they were sorted by, not the newest one.
    const int ordre = OrdreDuFichier(base);
    if (ordre < VersionOrdreCatalogue) base.ChoisirOrdre(ordre);
    for (Requete integrite(base, QStringLiteral("PRAGMA integrity_check")); !integrite.Fin(); integrite.Suivant())
      if (const QString ligne = integrite.Texte(0); ligne != QLatin1String("ok"))
        if (const QString dommage = DommageEnFrancais(ligne); !problemes.contains(dommage)) problemes << dommage;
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
  SortieStandard sortie;
  if (problemes.isEmpty()) sortie.Ecrire("ok\n");
  for (const QString& probleme : problemes) sortie.Ecrire((probleme + QLatin1Char('\n')).toUtf8());
  return FinirSortie(sortie) == 0 && problemes.isEmpty() ? 0 : 1;
}
