#include "scan/rescannercd.h"

#include <optional>

#include "core/demarrage.h"
#include "core/utilisateur.h"
#include "platform/sqlite/erreursqlite.h"
#include "platform/sqlite/requete.h"
#include "scan/cataloguercd.h"

namespace {

// The first stored path of the CD, empty when it has none; nothing when the user
// cancelled at an engine failure.
std::optional<QString> PremierChemin(Etat& etat, Utilisateur& utilisateur, const QString& nom) {
  for (;;) {
    try {
      const Requete premier(*etat.BaseCatalogue,
                            QStringLiteral("SELECT Fichier FROM Listdonnees WHERE Compilation = ? LIMIT 1"), {nom});
      return premier.Fin() ? QString() : premier.Texte(0);
    } catch (const ErreurSqlite& erreur) {
      if (!utilisateur.ErreurReessayer(erreur.Message, TitreBoiteErreur)) {
        etat.Abandon = 1;
        return std::nullopt;
      }
    }
  }
}

// The drive of the CD: the letter of its stored path; a "[CD]" path belongs to the current CD-ROM
// drive, and so does a CD that has no row to tell its drive.
QString LecteurDuCD(const Etat& etat, const QString& premierChemin) {
  const bool formeCD = premierChemin.isEmpty() || premierChemin.startsWith(QLatin1Char('['));
  const QString lettre = formeCD ? etat.LecteurCD.left(1) : premierChemin.left(1);
  return lettre.toUpper() + QLatin1Char(':');
}

bool LecteurPret(Etat& etat) {
  try {
    return etat.Fso->LecteurParNom(etat.LecteurCD).Pret;
  } catch (const ErreurES&) {
    return false;
  }
}

// A CD-ROM drive of that letter must hold a disc; false when the user gave up waiting.
// Any other drive (a hard disk, or a letter that is no CD-ROM drive here) is not checked.
bool DisqueInsere(Etat& etat, Utilisateur& utilisateur) {
  std::optional<Lecteur> lecteurCD;
  for (const Lecteur& lecteur : etat.Fso->Lecteurs())
    if (lecteur.Type == LecteurCdrom && QString(lecteur.Lettre) + QLatin1Char(':') == etat.LecteurCD) {
      lecteurCD = lecteur;
      break;
    }
  if (!lecteurCD) return true;
  const QString texte = QStringLiteral("Insérez le CD ") + etat.NomCD + QStringLiteral("\r\ndans le lecteur ") + etat.LecteurCD;
  for (bool pret = lecteurCD->Pret; !pret; pret = LecteurPret(etat)) {
    etat.Abandon = 0;
    if (!utilisateur.ErreurReessayer(texte, QStringLiteral("CD absent !"))) {
      etat.Abandon = 1;
      return false;
    }
  }
  return true;
}

}  // namespace

EtatAvantRescan MemoriserAvantRescan(const Etat& etat) { return {etat.LecteurCD, etat.NomCD}; }

bool PreparerRescan(Etat& etat, Utilisateur& utilisateur, const QString& nom) {
  etat.Abandon = 0;
  etat.ModeRescan = 0;
  if (!utilisateur.Question(QStringLiteral("Re-scanner ce CD ?"), QStringLiteral("Mise à jour des données"),
                            Utilisateur::SorteQuestion::Confirmation))
    return false;
  etat.NomCD = nom;
  const std::optional<QString> premierChemin = PremierChemin(etat, utilisateur, nom);
  if (!premierChemin) return false;
  etat.LecteurCD = LecteurDuCD(etat, *premierChemin);
  if (!DisqueInsere(etat, utilisateur)) return false;
  etat.ModeRescan = 1;
  return true;
}

void RestaurerRescan(Etat& etat, const EtatAvantRescan& avant) {
  etat.LecteurCD = avant.LecteurCD;
  etat.NomCD = avant.NomCD;
}

int RescannerCD(Etat& etat, Utilisateur& utilisateur, const QString& nom) {
  // LecteurCD and NomCD come back however the re-scan ends, an exception included.
  struct Restauration {
    Etat& etat;
    const EtatAvantRescan avant;
    ~Restauration() { RestaurerRescan(etat, avant); }
  } restauration{etat, MemoriserAvantRescan(etat)};
  if (!PreparerRescan(etat, utilisateur, nom)) return 0;
  return CataloguerCD(etat, utilisateur);
}
