#include "compare/lecturetitres.h"

#include "platform/lecteurs/erreures.h"
#include "platform/lecteurs/lecteurs.h"
#include "scan/lectureparallele.h"
#include "scan/lignesliste.h"

void LireTitresListe(ServiceLecteurs& fso, const QString& fichierListe, const QString& racine, int typeLecteur,
                     const std::function<bool(const QString& chemin, const TitreEtTaille& lu)>& recevoir,
                     const std::function<bool()>& patienter) {
  LignesListe lignes(fichierListe, racine);
  // The native paths are made on this thread: the drive service is not thread-safe.
  const auto source = [&](LectureParallele::Demande& demande) {
    if (!lignes.Suivante(demande.Chemin)) return false;
    demande.Natif.reset();
    try {
      demande.Natif = fso.CheminNatif(demande.Chemin);
    } catch (const ErreurES&) {
      // A line that names no file of the drive is left out like an unreadable file.
    }
    return true;
  };
  LectureParallele(LectureParallele::FilsPourLecteur(typeLecteur)).Lire(source, recevoir, patienter);
}
