#pragma once
#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/lecteurs/erreures.h"

// Drive types, as the program's callers compare them.
enum TypeLecteur : int { LecteurInconnu = 0, LecteurAmovible = 1, LecteurFixe = 2, LecteurReseau = 3, LecteurCdrom = 4 };

struct Lecteur {
  QChar Lettre;          // upper case
  int Type = LecteurInconnu;
  QString Dossier;       // native folder of the drive's root, without a trailing separator ("/" for a root)
  QString NomVolume;     // empty when unknown
  bool Pret = false;     // can be read (for a CD-ROM drive: a disc is in it)
};

// A folder as the walk sees it: its drive-form path (a drive root ends with "\"), then the
// names of its files and sub-folders in the order the system enumerates them. A native name
// that is not valid UTF-8 cannot be reached again through its decoded form: it is set apart,
// as decoded, so the user can be told.
struct DossierLecteur {
  QString Chemin;
  QStringList Fichiers;
  QStringList SousDossiers;
  QStringList FichiersIllisibles;
  QStringList DossiersIllisibles;
};

// The file-system service. It is the only code that knows native paths: the rest of the
// program speaks drive-form paths ("D:\Album\01 intro.mp3").
//
// Drives come from "Tunevault.drives" in the program directory when it exists (one
// "<letter>: <cdrom|amovible|fixe|reseau> <native folder>" a line, '#' starts a comment), else
// from the Linux system: C: is "/", the optical drives follow from D:, then the mounted file
// systems below /media, /mnt and /run/media, whose letters are remembered in "Tunevault.lettres".
// A drive-form path ("D:\Album\a.mp3") below its drive's native folder `dossierNatif`, which
// ends with "/": the letter and the separators after it dropped, the others turned.
QString NatifDansDossier(const QString& dossierNatif, QStringView cheminLecteur);

class ServiceLecteurs {
 public:
  // cheminAppli: the native program directory, ending with the native separator.
  explicit ServiceLecteurs(const QString& cheminAppli);

  // The drives in order; reads the system anew, so a disc put in since the last call is seen.
  const std::vector<Lecteur>& Lecteurs();
  // The drive of a letter ("D:", "d", "D:\..."); throws ErreurES 68 when there is none.
  Lecteur LecteurParNom(const QString& nom);

  // Drive-form path to native path; throws ErreurES (68 no such drive, 52 bad name).
  QString CheminNatif(const QString& cheminLecteur);
  // Native path to drive form, or nothing when no drive holds it or a name cannot be written
  // in drive form (it holds a backslash).
  std::optional<QString> CheminLecteur(const QString& cheminNatif);

  // The folder of a drive-form path; throws ErreurES (71 drive not ready, 76 path not found,
  // 70 permission denied, 68 no such drive). Once the drives are read (Lecteurs,
  // LecteurParNom), this and CheminNatif only read the table: several threads may call them
  // at once while nothing reads the drives again.
  DossierLecteur Dossier(const QString& cheminLecteur);

 private:
  const std::vector<Lecteur>& Table();

  QString cheminAppli;
  std::vector<Lecteur> table;
  bool lue = false;
};
