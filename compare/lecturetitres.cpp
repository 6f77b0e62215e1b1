#include "compare/lecturetitres.h"

#include <optional>

#include "platform/lecteurs/erreures.h"
#include "platform/lecteurs/lecteurs.h"
#include "scan/lignesliste.h"
#include "tags/lecture.h"

void LireTitresListe(ServiceLecteurs& fso, const QString& fichierListe, const QString& racine,
                     const std::function<bool(const QString& chemin, const TitreEtTaille& lu)>& recevoir) {
  LignesListe lignes(fichierListe, racine);
  QString chemin;
  while (lignes.Suivante(chemin)) {
    std::optional<QString> natif;
    try {
      natif = fso.CheminNatif(chemin);
    } catch (const ErreurES&) {
      // A line that names no file of the drive is left out like an unreadable file.
    }
    const TitreEtTaille lu = natif ? LireTitre(chemin, *natif) : TitreEtTaille{TitreErreur, -1};
    if (!recevoir(chemin, lu)) return;
  }
}
