/*
 * Turns drive-form paths into native ones, using a table of failure numbers by letter that the
 * constructor fills, so a path on an unready drive is refused without asking the service.
 */
#include "lecture/disponibilitelecteurs.h"

#include "platform/lecteurs/lecteurs.h"

DisponibiliteLecteurs::DisponibiliteLecteurs(ServiceLecteurs& fso) : fso(fso) {
  numeros.fill(PeripheriqueIndisponible);
  for (const Lecteur& lecteur : fso.Lecteurs()) {
    const int rang = lecteur.Lettre.unicode() - 'A';
    if (rang >= 0 && rang < 26) numeros[rang] = lecteur.Pret && !lecteur.Dossier.isEmpty() ? 0 : DisqueNonPret;
  }
}

int DisponibiliteLecteurs::Natif(const QString& cheminReel, QString& natif) {
  if (cheminReel.size() < 2 || cheminReel[1] != QLatin1Char(':')) return NomFichierIncorrect;
  // Either case works: "d:" and "D:" both give 3.
  const int rang = cheminReel[0].toUpper().unicode() - 'A';
  if (rang < 0 || rang >= 26) return NomFichierIncorrect;
  if (numeros[rang] != 0) return numeros[rang];
  // The exception becomes a number, so a caller can skip one path and go on.
  try {
    natif = fso.CheminNatif(cheminReel);
  } catch (const ErreurES& erreur) {
    return erreur.Numero;
  }
  return 0;
}
