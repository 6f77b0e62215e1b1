#include "scan/listerfichiers.h"

#include <QElapsedTimer>
#include <QFile>

#include "core/demarrage.h"
#include "core/utilisateur.h"
#include "scan/extensionsconnues.h"

namespace {

// One walk: the list file, the extensions and the pace of the progress calls.
class Parcours {
 public:
  Parcours(Etat& etat, Utilisateur& utilisateur, QFile& liste)
      : etat(etat), utilisateur(utilisateur), liste(liste), extensions(etat.Formats) {
    rythme.start();
  }

  void ParcourirDossier(const QString& chemin);
  void Vider();

 private:
  // The folder's listing; nothing when it is skipped (53, 70, a missing path) or cancelled.
  std::optional<DossierLecteur> Lister(const QString& chemin);
  void Ecrire(const QString& cheminFichier);
  void SignalerProgression();

  Etat& etat;
  Utilisateur& utilisateur;
  QFile& liste;
  ExtensionsConnues extensions;
  QByteArray tampon;
  QElapsedTimer rythme;
};

std::optional<DossierLecteur> Parcours::Lister(const QString& chemin) {
  for (;;) {
    try {
      return etat.Fso->Dossier(chemin);
    } catch (const ErreurES& erreur) {
      switch (erreur.Numero) {
        case FichierIntrouvable:
        case CheminIntrouvable:
        case PermissionRefusee:
        case NomFichierIncorrect:
          return std::nullopt;
        default:
          if (utilisateur.ErreurReessayer(erreur.Description, TitreBoiteErreur)) continue;
          etat.Abandon = 1;
          return std::nullopt;
      }
    }
  }
}

void Parcours::ParcourirDossier(const QString& chemin) {
  const std::optional<DossierLecteur> dossier = Lister(chemin);
  if (!dossier) return;
  const QString base = dossier->Chemin.endsWith(QLatin1Char('\\')) ? dossier->Chemin.chopped(1) : dossier->Chemin;
  for (const QString& nom : dossier->Fichiers) {
    // A native name holding a backslash has no drive form: a bad file name, skipped.
    if (nom.contains(QLatin1Char('\\'))) continue;
    const QString cheminFichier = base + QLatin1Char('\\') + nom;
    if (!extensions.Type(cheminFichier).isEmpty()) Ecrire(cheminFichier);
  }
  SignalerProgression();
  for (const QString& sousDossier : dossier->SousDossiers) {
    if (sousDossier.contains(QLatin1Char('\\'))) continue;
    ParcourirDossier(base + QLatin1Char('\\') + sousDossier);
  }
}

void Parcours::Ecrire(const QString& cheminFichier) {
  tampon += cheminFichier.toUtf8() + "\r\n";
  ++etat.NbFichiers;
  if (tampon.size() >= (1 << 16)) Vider();
}

void Parcours::Vider() {
  while (!tampon.isEmpty()) {
    const qint64 ecrits = liste.write(tampon);
    if (ecrits == tampon.size()) {
      tampon.clear();
      return;
    }
    if (ecrits > 0) tampon.remove(0, ecrits);
    if (!utilisateur.ErreurReessayer(DescriptionErreurES(ErreurAccesChemin), TitreBoiteErreur)) {
      etat.Abandon = 1;
      tampon.clear();
    }
  }
}

void Parcours::SignalerProgression() {
  // The window repaints and answers between folders, a few times a second.
  if (rythme.elapsed() < 50) return;
  utilisateur.Progression(TexteLecture, -1);
  rythme.restart();
}

}  // namespace

void ListerFichiers(Etat& etat, Utilisateur& utilisateur, const QString& fichierListe, const QString& racine) {
  const Lecteur lecteur = etat.Fso->LecteurParNom(racine);
  if (!lecteur.Pret) LeverErreurES(DisqueNonPret);
  QFile liste(fichierListe);
  if (!liste.open(QIODevice::WriteOnly | QIODevice::Truncate)) LeverErreurES(ErreurAccesChemin);
  etat.NbFichiers = 0;
  utilisateur.Progression(TexteLecture, -1);
  Parcours parcours(etat, utilisateur, liste);
  parcours.ParcourirDossier(racine.left(2) + QLatin1Char('\\'));
  parcours.Vider();
}
