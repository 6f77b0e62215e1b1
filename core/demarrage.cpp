#include "core/demarrage.h"

#include <QDir>
#include <QFile>

#include "core/catalogue.h"
#include "core/erreurcatalogue.h"
#include "platform/sqlite/erreursqlite.h"
#include "platform/sqlite/requete.h"

QString CheminAppliDepuis(const QString& dossierCourant) {
  const QString separateur = QDir::separator();
  QString chemin = QDir::toNativeSeparators(dossierCourant) + separateur;
  if (chemin.endsWith(separateur + separateur)) chemin.chop(1);
  return chemin;
}

void OuvrirBase(Etat& etat) {
  const QString chemin = etat.CheminAppli + NomFichierCatalogue;
  std::unique_ptr<BaseSqlite> base;
  try {
    base = std::make_unique<BaseSqlite>(chemin);
  } catch (const ErreurSqlite& erreur) {
    throw ErreurCatalogue(QStringLiteral("Le catalogue \"%1\" ne peut pas être ouvert :\n%2").arg(chemin, erreur.Message));
  }
  PreparerCatalogue(*base, chemin);
  etat.BaseCatalogue = std::move(base);
}

QStringList LignesListeCD(Etat& etat) {
  QStringList lignes{TousLesTitres};
  for (Requete RsCatalogue(*etat.BaseCatalogue,
                           QStringLiteral("SELECT DISTINCT Compilation FROM Listdonnees ORDER BY Compilation"));
       !RsCatalogue.Fin(); RsCatalogue.Suivant())
    lignes << RsCatalogue.Texte(0);
  return lignes;
}

QStringList Demarrer(Etat& etat, const std::function<void(Etat&)>& lireReglages) {
  etat.Abandon = 0;
  if (etat.Redemarrage == 0) {
    etat.CheminAppli = CheminAppliDepuis(QDir::currentPath());
    etat.Fso = std::make_unique<ServiceLecteurs>(etat.CheminAppli);
    OuvrirBase(etat);
    FormatsParDefaut(etat.Formats);
    etat.Players[0][0] = QStringLiteral("Aucun");
    if (lireReglages) lireReglages(etat);
  }
  return LignesListeCD(etat);
}

void TerminerProgramme(Etat& etat) {
  // Fresh statistics let the engine skip through the indexes (the list of CD names of a
  // million rows comes four times faster); sampled, so closing stays quick.
  if (etat.BaseCatalogue) {
    try {
      etat.BaseCatalogue->Executer("PRAGMA analysis_limit = 1000; ANALYZE Listdonnees");
    } catch (const ErreurSqlite&) {
    }
  }
  etat.BaseCatalogue.reset();
  for (const char* nom : {"tmp.tmp", "Tunevault.m3u"}) QFile::remove(etat.CheminAppli + QLatin1String(nom));
}
