/*
 * Keeps the previous drive unless the drive service confirms that the picked one is a CD-ROM.
 */
#include "compare/choixlecteur.h"

#include "platform/lecteurs/lecteurs.h"

QString LecteurCDApresChoix(ServiceLecteurs& service, const QString& choisi, const QString& precedent) {
  // The size is tested first so that choisi[1] exists.
  if (choisi.size() < 2 || choisi[1] != QLatin1Char(':')) return precedent;
  try {
    const Lecteur lecteur = service.LecteurParNom(choisi.left(2));
    if (lecteur.Type != LecteurCdrom) return precedent;
    return QString(lecteur.Lettre.toUpper()) + QLatin1Char(':');
  } catch (const ErreurES&) {
    return precedent;
  }
}
