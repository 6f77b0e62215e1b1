#include "app/verifier.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include "app/sortiestandard.h"
#include "core/catalogue.h"
#include "core/proprietesaudio.h"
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
  // The index is tried first, so a finding that names both an index and a page is told by its
  // index. For example "row 1 missing from index ListdonneesNom" gives ListdonneesNom.
  if (const QRegularExpressionMatch trouve = index.match(constat); trouve.hasMatch())
    return QStringLiteral("Fichier endommagé : l'index %1 ne correspond plus à la table").arg(trouve.captured(1));
  if (const QRegularExpressionMatch trouve = page.match(constat); trouve.hasMatch())
    return QStringLiteral("Fichier endommagé : la page %1 du fichier est incohérente").arg(trouve.captured(1));
  return QStringLiteral("Fichier endommagé : une partie du fichier est incohérente");
}

// The side table of the sound properties: its fields, its triggers, and no side row left
// without its row. A catalogue made by an older version has none yet, which is no fault.
void VerifierProprietes(BaseSqlite& base, QStringList& problemes, QStringList& informations) {
  if (!TableProprietesExiste(base)) {
    informations << QStringLiteral("La table ProprietesAudio est absente : elle sera créée vide à la prochaine "
                                   "ouverture du catalogue en écriture");
    return;
  }
  const QStringList manquants = ChampsAbsents(
      base, TableProprietes, {"Compilation", "Fichier", "Taille", "Modification", "Duree", "Debit", "Frequence", "Canaux"});
  if (!manquants.isEmpty()) {
    problemes << QStringLiteral("La table ProprietesAudio n'a pas les champs %1").arg(manquants.join(QStringLiteral(", ")));
    return;
  }
  for (const QString& declencheur : DeclencheursProprietesManquants(base))
    problemes << QStringLiteral("Le déclencheur %1 est absent").arg(declencheur);
  // The index of the paths finds the candidates; the keys compare byte for byte.
  const qint64 orphelines =
      Requete(base, QStringLiteral("SELECT count(*) FROM ProprietesAudio p WHERE NOT EXISTS (SELECT 1 FROM Listdonnees l"
                                   " WHERE l.Fichier = p.Fichier AND l.Fichier = p.Fichier COLLATE BINARY"
                                   " AND l.Compilation = p.Compilation COLLATE BINARY)"))
          .Entier(0);
  if (orphelines == 1) problemes << QStringLiteral("1 ligne de ProprietesAudio n'a plus son morceau");
  if (orphelines > 1) problemes << QStringLiteral("%1 lignes de ProprietesAudio n'ont plus leur morceau").arg(orphelines);
}

struct Constats {
  QStringList Problemes, Informations;
};

Constats Problemes(const QString& chemin) {
  Constats constats;
  QStringList& problemes = constats.Problemes;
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
      return constats;
    }
    if (const QStringList champs = ChampsManquants(base); !champs.isEmpty())
      problemes << QStringLiteral("La table Listdonnees n'a pas les champs %1").arg(champs.join(QStringLiteral(", ")));
    for (const QString& index : IndexManquants(base)) problemes << QStringLiteral("L'index %1 est absent").arg(index);
    VerifierProprietes(base, problemes, constats.Informations);
  } catch (const ErreurSqlite& erreur) {
    problemes << QStringLiteral("Le catalogue ne peut pas être lu : %1").arg(erreur.Message);
  }
  return constats;
}

}  // namespace

int Verifier(const QString& cheminAppli, const QStringList& arguments) {
  if (!arguments.isEmpty()) {
    QTextStream(stderr) << QStringLiteral("Usage : tunevault-cli verifier\n");
    return 2;
  }
  const QString chemin = cheminAppli + NomFichierCatalogue;
  // Opening a missing file would make an empty one.
  const Constats constats =
      QFileInfo::exists(chemin) ? Problemes(chemin)
                                : Constats{{QStringLiteral("Le catalogue \"%1\" n'existe pas").arg(chemin)}, {}};
  const QStringList& problemes = constats.Problemes;
  SortieStandard sortie;
  if (problemes.isEmpty()) sortie.Ecrire("ok\n");
  for (const QString& probleme : problemes) sortie.Ecrire((probleme + QLatin1Char('\n')).toUtf8());
  // What is told for information changes neither "ok" nor the exit code.
  for (const QString& information : constats.Informations)
    sortie.Ecrire((QStringLiteral("Information : ") + information + QLatin1Char('\n')).toUtf8());
  return FinirSortie(sortie) == 0 && problemes.isEmpty() ? 0 : 1;
}
