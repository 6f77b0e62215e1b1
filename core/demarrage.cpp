#include "core/demarrage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

#include "core/catalogue.h"
#include "core/erreurcatalogue.h"
#include "platform/lecteurs/fichierverrouille.h"
#include "platform/sqlite/erreursqlite.h"
#include "platform/sqlite/requete.h"

QString CheminAppliDepuis(const QString& dossierCourant) {
  const QString separateur = QDir::separator();
  QString chemin = QDir::toNativeSeparators(dossierCourant) + separateur;
  if (chemin.endsWith(separateur + separateur)) chemin.chop(1);
  return chemin;
}

namespace {

// The catalogue opened as the file allows: for writing, else read-only, else, on a medium
// where not even SQLite's lock files can be made, as an immutable file.
std::unique_ptr<BaseSqlite> OuvrirFichierCatalogue(const QString& chemin) {
  using Ouverture = BaseSqlite::Ouverture;
  const bool existe = QFileInfo::exists(chemin);
  std::optional<ErreurSqlite> premiere;
  for (Ouverture ouverture : {Ouverture::LectureEcriture, Ouverture::LectureSeule, Ouverture::Immuable}) {
    std::unique_ptr<BaseSqlite> base;
    try {
      base = std::make_unique<BaseSqlite>(chemin, ouverture);
      // Granted only reading, its first read would make the engine's files for a reader.
      if (ouverture == Ouverture::LectureEcriture && existe && base->LectureSeule()) continue;
      // The first read tells whether the file can be read this way at all.
      Requete(*base, QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1"));
      return base;
    } catch (const ErreurSqlite& erreur) {
      const int code = erreur.Code & 0xFF;
      // A file that is no catalogue is told so by the preparation, which never writes it.
      if (base && (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)) return base;
      if (!premiere) premiere = erreur;
      if (!existe || (code != SQLITE_READONLY && code != SQLITE_CANTOPEN && code != SQLITE_PERM)) throw;
    }
  }
  throw *premiere;
}

// The list files whose lock no program holds: their owners were killed.
void EffacerListesAbandonnees(const QString& cheminAppli) {
  static const QRegularExpression nomListe(QStringLiteral("^tmp-[0-9]+\\.tmp$"));
  for (const QString& nom : QDir(cheminAppli).entryList({QStringLiteral("tmp-*.tmp")}, QDir::Files))
    if (nomListe.match(nom).hasMatch()) FichierVerrouille::EffacerSiAbandonne(cheminAppli + nom);
}

}  // namespace

void OuvrirBase(Etat& etat, Utilisateur* utilisateur) {
  const QString chemin = etat.CheminAppli + NomFichierCatalogue;
  std::unique_ptr<BaseSqlite> base;
  try {
    base = OuvrirFichierCatalogue(chemin);
  } catch (const ErreurSqlite& erreur) {
    // The engine tells a folder under the catalogue's name only as an input/output error.
    const QString raison = QFileInfo(chemin).isDir() ? TexteDossierPasCatalogue : erreur.Message;
    throw ErreurCatalogue(QStringLiteral("Le catalogue \"%1\" ne peut pas être ouvert :\n%2").arg(chemin, raison));
  }
  PreparerCatalogue(*base, chemin, utilisateur);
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

void DemarrerDans(Etat& etat, const QString& cheminAppli, OuvertureCatalogue ouverture,
                  const std::function<void(Etat&)>& lireReglages, Utilisateur* utilisateur) {
  etat.Abandon = 0;
  etat.CheminAppli = cheminAppli;
  etat.Fso = std::make_unique<ServiceLecteurs>(etat.CheminAppli);
  EffacerListesAbandonnees(cheminAppli);
  if (ouverture == OuvertureCatalogue::Creer ||
      (ouverture == OuvertureCatalogue::SiPresent && QFileInfo::exists(cheminAppli + NomFichierCatalogue)))
    OuvrirBase(etat, utilisateur);
  FormatsParDefaut(etat.Formats);
  etat.Players[0][0] = QStringLiteral("Aucun");
  if (lireReglages) lireReglages(etat);
}

QStringList Demarrer(Etat& etat, const std::function<void(Etat&)>& lireReglages, Utilisateur* utilisateur) {
  etat.Abandon = 0;
  if (etat.Redemarrage == 0)
    DemarrerDans(etat, CheminAppliDepuis(QDir::currentPath()), OuvertureCatalogue::Creer, lireReglages, utilisateur);
  return LignesListeCD(etat);
}

QString CheminFichierListe(const Etat& etat) {
  return etat.CheminAppli + QStringLiteral("tmp-%1.tmp").arg(QCoreApplication::applicationPid());
}

QString PrendreFichierListe(const Etat& etat) {
  // One holder for the run: the lock lasts until the program ends or deletes the file.
  static FichierVerrouille liste;
  const QString chemin = CheminFichierListe(etat);
  // A list file that cannot be made is told by the walk that writes it.
  liste.Prendre(chemin);
  return chemin;
}

void TerminerProgramme(Etat& etat) {
  // Fresh statistics let the engine skip through the indexes (the list of CD names of a
  // million rows comes four times faster); sampled, so closing stays quick. Another
  // program's write is not waited for: the statistics can wait for the next close.
  if (etat.BaseCatalogue && !etat.BaseCatalogue->LectureSeule()) {
    etat.BaseCatalogue->ChoisirAttenteVerrou(0);
    try {
      etat.BaseCatalogue->Executer("PRAGMA analysis_limit = 1000; ANALYZE Listdonnees");
    } catch (const ErreurSqlite&) {
    }
  }
  etat.BaseCatalogue.reset();
  // Only this run's list file: another program in the same directory may be reading its own.
  QFile::remove(CheminFichierListe(etat));
  QFile::remove(etat.CheminAppli + QStringLiteral("Tunevault.m3u"));
}
