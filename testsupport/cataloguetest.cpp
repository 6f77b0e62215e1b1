/*
 * Fills a test catalogue from rows and reads it back as sorted text lines, so that two states can
 * be compared as string lists. Rows go in within one transaction, on a connection that
 * RemplirCatalogue opens for itself; reading works on a connection already open or, given a path,
 * on one made for the call.
 */
#include "testsupport/cataloguetest.h"

#include "core/catalogue.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/requete.h"
#include "platform/sqlite/transaction.h"

void RemplirCatalogue(const QString& cheminNatif, const QList<Morceau>& morceaux) {
  BaseSqlite base(cheminNatif);
  PreparerCatalogue(base, cheminNatif);
  Transaction transaction(base);
  AjoutMorceaux ajout(base);
  for (const Morceau& morceau : morceaux) ajout.Ajouter(morceau);
  transaction.Valider();
}

QList<Morceau> Morceaux(std::initializer_list<LigneTest> lignes) {
  QList<Morceau> morceaux;
  for (const LigneTest& l : lignes)
    morceaux << NouveauMorceau(QString::fromUtf8(l.Titre), QString::fromUtf8(l.Fichier), l.Taille,
                               QString::fromUtf8(l.CD), QString::fromUtf8(l.Type));
  return morceaux;
}

QStringList LignesCatalogue(BaseSqlite& base, const QString& cd) {
  QStringList lignes;
  // Only a null name drops the filter; an empty but non-null one still adds the WHERE clause.
  const bool unCD = !cd.isNull();
  for (Requete r(base,
                 QStringLiteral("SELECT Nom, Fichier, Taille, Compilation, Type, NomCompil, FichierCompil FROM Listdonnees") +
                     (unCD ? QStringLiteral(" WHERE Compilation = ?") : QString()),
                 unCD ? QVariantList{cd} : QVariantList{});
       !r.Fin(); r.Suivant()) {
    QStringList champs;
    for (int i = 0; i < 7; ++i) champs << r.Champ(i).toString();
    lignes << champs.join(QStringLiteral(" | "));
  }
  // The SELECT has no ORDER BY, so SQLite promises no row order; sorting keeps comparisons
  // independent of it.
  lignes.sort();
  return lignes;
}

QStringList LignesCatalogueFichier(const QString& cheminNatif) {
  BaseSqlite base(cheminNatif);
  return LignesCatalogue(base);
}
