#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "compare/morceauanalyse.h"

struct Etat;
class Utilisateur;

// What became of each ticked track, in list order (the command prints one line for each).
class ReceveurCopie {
 public:
  virtual ~ReceveurCopie() = default;
  // Copied whole to `destination` (drive form, "E:\Musique\Album\piste.mp3").
  virtual void MorceauCopie(const MorceauAnalyse& morceau, const QString& destination) {
    Q_UNUSED(morceau);
    Q_UNUSED(destination);
  }
  // Left out: its name was taken and the user chose to skip it.
  virtual void MorceauSaute(const MorceauAnalyse& morceau) { Q_UNUSED(morceau); }
};

enum class FinCopie {
  Terminee,    // every track copied or skipped; the summary is given
  Abandonnee,  // Abandon = 1 (the window's Cancel, or Cancel after a failure)
  Arretee,     // the user stopped at a name clash
};

struct ResultatCopieCD {
  FinCopie Fin = FinCopie::Terminee;
  QString Resume;  // empty unless Terminee
};

// Copies the ticked tracks `coches` (in list order) from their source drive into
// DossierDestination (drive form, "E:\Musique" or a root "E:\"), recreating below it the
// folders each track has on its drive unless SansRepertoires = 1. Folders that cannot be made
// are passed over. Nothing already there is ever replaced: a taken name is renamed (NomPropose,
// within the destination's name limit) automatically once RenommerTous = 1 (0 at the start), else through
// Utilisateur::NomExistant; NomFichierCopie holds the name decided. Each file is written to a
// hidden temporary file and takes its name only once whole, so a failure, Cancel or stop
// leaves no partial file. Progress ("Copie en cours...", then "Copie de " source CR LF LF
// title) goes through Progression, its percentage counting bytes over TailleSelection, at
// least every ~50 ms inside a large file; Abandon is read after each call. A failure
// (71 when the source's drive or disc is absent), its description followed by a line with
// the file it concerns (the track, or where it was going, in drive form), is asked with Retry (the drives are read
// again, the folders made again and the file copied again from its start under the name
// decided) and Cancel (Abandon = 1, no summary). DossierDestination never changes.
ResultatCopieCD CopierCD(Etat& etat, Utilisateur& utilisateur, const QList<MorceauAnalyse>& coches,
                         ReceveurCopie* receveur = nullptr);

// The end summary for the current NbSelectionnes, TailleSelection, NbMorceaux and TextesTaille.
QString ResumeFinCopie(const Etat& etat);

// Where a track goes, in drive form: its folder, the folders to make on the way there (outer
// first, none without the tree) and its name.
struct DestinationMorceau {
  QString Dossier;
  QStringList Dossiers;
  QString Nom;
};
DestinationMorceau DestinationCopie(const QString& source, const QString& dossierDestination, bool sansRepertoires);

// A drive-form folder and a name, with one backslash between ("E:\" and "Album": "E:\Album").
QString JoindreChemin(const QString& dossier, const QString& nom);
// The name offered for a taken one: " 2" before its last dot, at its end when it has none.
// When that would pass `longueurMax` bytes (the file system's limit), the part before the dot
// is cut between two characters to make room, the extension kept, and a name already ending
// in " N" there gets " N+1" instead, so that every clash gives a new name.
QString NomPropose(const QString& nom, int longueurMax = 255);
// The length of a name in bytes, as the file system counts it.
qsizetype OctetsNom(const QString& nom);
// A name that stays in its folder: not empty, not "." nor "..", no \ / : * ? < > | " and no
// control character.
bool NomFichierSimple(const QString& nom);

inline const QString TexteCopieEnCours = QStringLiteral("Copie en cours...");
