/*
 * Turns failures into numbered exceptions: an errno is first reduced to one of the callers'
 * numbers, and the number then picks the French text thrown along with the path. Numbers 68 and 71
 * never come out of an errno here; code that knows the drive's state raises them itself.
 */
#include "platform/lecteurs/erreures.h"

#include <cerrno>

QString DescriptionErreurES(int numero) {
  switch (numero) {
    case NomFichierIncorrect: return QStringLiteral("Nom ou numéro de fichier incorrect");
    case FichierIntrouvable: return QStringLiteral("Fichier introuvable");
    case ErreurPeripherique: return QStringLiteral("Erreur d'entrée/sortie sur le périphérique");
    case DisquePlein: return QStringLiteral("Disque plein");
    case PeripheriqueIndisponible: return QStringLiteral("Périphérique non disponible");
    case PermissionRefusee: return QStringLiteral("Permission refusée");
    case DisqueNonPret: return QStringLiteral("Disque non prêt");
    case ErreurAccesChemin: return QStringLiteral("Erreur d'accès chemin/fichier");
    case CheminIntrouvable: return QStringLiteral("Chemin d'accès introuvable");
  }
  // A number without its own text still shows: 99 gives "Erreur d'entrée/sortie 99".
  return QStringLiteral("Erreur d'entrée/sortie %1").arg(numero);
}

void LeverErreurES(int numero, const QString& chemin) { throw ErreurES(numero, DescriptionErreurES(numero), chemin); }

int NumeroErreurSysteme(int erreurSysteme) {
  switch (erreurSysteme) {
    case ENOSPC:
#ifdef EDQUOT
    // A used-up quota counts as a full disk.
    case EDQUOT:
#endif
      return DisquePlein;
    case EACCES:
    case EPERM:
    case EROFS: return PermissionRefusee;
    case ENOENT: return FichierIntrouvable;
    case EIO: return ErreurPeripherique;
    case ENOTDIR: return CheminIntrouvable;
    case ENAMETOOLONG: return NomFichierIncorrect;
  }
  // Any other errno, EISDIR or EMFILE for instance, becomes 75.
  return ErreurAccesChemin;
}
