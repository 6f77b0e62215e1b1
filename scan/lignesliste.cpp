/*
 * Cuts a list file into lines and keeps those that are paths: Suivante filters what LigneSuivante
 * finds in tampon, and Remplir reads on only when no line feed is left after debut.
 */
#include "scan/lignesliste.h"

#include "platform/lecteurs/erreures.h"
#include "tags/texte.h"

namespace {

constexpr qint64 Bloc = 1 << 16;

}  // namespace

LignesListe::LignesListe(const QString& cheminNatif, const QString& racine)
    : fichier(cheminNatif), racine(racine.toUtf8()) {
  if (!fichier.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) LeverErreurES(FichierIntrouvable);
}

bool LignesListe::Suivante(QString& chemin) {
  QByteArrayView ligne;
  while (LigneSuivante(ligne)) {
    if (!ligne.startsWith(racine) || ligne.size() == racine.size()) continue;
    if (std::optional<QString> texte = Utf8Valide(ligne)) {
      chemin = std::move(*texte);
      return true;
    }
  }
  return false;
}

bool LignesListe::LigneSuivante(QByteArrayView& ligne) {
  for (;;) {
    const qsizetype saut = tampon.indexOf('\n', debut);
    // Once fin is set, a last line without a line feed is still given; debut then passes the
    // buffer's end, so the next call returns false.
    if (saut >= 0 || (fin && debut < tampon.size())) {
      const qsizetype finLigne = saut >= 0 ? saut : tampon.size();
      // This view points into tampon and holds only until the next Remplir.
      ligne = QByteArrayView(tampon).sliced(debut, finLigne - debut);
      if (ligne.endsWith('\r')) ligne.chop(1);
      debut = finLigne + 1;
      return true;
    }
    if (fin) return false;
    Remplir();
  }
}

void LignesListe::Remplir() {
  tampon.remove(0, debut);
  debut = 0;
  const qsizetype garde = tampon.size();
  tampon.resize(garde + Bloc);
  const qint64 lus = fichier.read(tampon.data() + garde, Bloc);
  if (lus < 0) LeverErreurES(ErreurAccesChemin);
  tampon.resize(garde + lus);
  // A short read is not the end, only an empty one.
  fin = lus == 0;
}
