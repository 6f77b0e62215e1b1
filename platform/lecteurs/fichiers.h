#pragma once
#include <QString>
#include <QtGlobal>
#include <functional>

#include "platform/lecteurs/erreures.h"

// File operations on native paths, for the copy of a new CD. A copy never replaces an entry
// already there and never leaves a half-written file under the final name.

// Makes one folder with the default permissions; false when it cannot be made (most often
// because it is already there, or its parent is missing).
bool CreerDossierNatif(const QString& chemin);

// The longest entry name, in bytes, the file system of this folder takes (asked of its nearest
// folder that is there; 255 when the system does not say).
int LongueurNomMaxNative(const QString& dossier);

// True when any entry has this name: a file (even one nobody may read), a folder, a link
// (even one that leads nowhere) or anything else.
bool NomNatifPris(const QString& chemin);

// Called between the pieces of a copy with the bytes written so far (at least every ~50 ms
// while data flows); false stops the copy.
using SuiviCopie = std::function<bool(qint64 octetsCopies)>;

enum class IssueCopie {
  Copiee,   // the destination holds the whole file
  NomPris,  // an entry of the destination's name appeared meanwhile; nothing was written to it
  Arretee,  // the follow-up asked to stop; nothing is left behind
};

// How the final name is claimed, in the order tried: a rename that refuses to replace, a
// hard link, then an empty placeholder created exclusively under the name and the whole
// temporary file renamed over it (a kill between the two leaves only the empty placeholder,
// which the next copy of the track takes over). Tests start further down the list to reach
// the ways a file system may need.
enum class ManiereReclamer { RenommerSansRemplacer, Lier, Reserver };

struct OptionsCopie {
  ManiereReclamer PremiereManiere = ManiereReclamer::RenommerSansRemplacer;
  bool CopieParLeNoyau = true;  // false: plain reads and writes from the start
};

// Copies the file `source` to the new name `destination`, keeping the source's modification
// time; the copy gets the default permissions. The data goes into a hidden temporary file
// beside the destination (".x.mp3.partiel-XXXXXX"), which takes the final name once written
// and closed; a failure or a stop removes it. The temporary file is locked (flock) while its
// copy runs; before writing, the copy removes the track's partial files no copy holds any
// more, and never one whose lock is held. Throws ErreurES (53 source missing, 61 disk
// full, 70 permission denied or read-only medium, 57 device error, 76 folder missing...)
// whose Chemin is `source` or `destination`, the side that failed.
IssueCopie CopierFichierNatif(const QString& source, const QString& destination, const SuiviCopie& suivi = {},
                              const OptionsCopie& options = {});

// True when `chemin` is the empty placeholder a killed copy of this track left (an empty file
// beside one of the track's partial files that no copy holds): a copy may take it over.
bool PlaceLaisseeParCopie(const QString& chemin);

// Writes to the disk what the system still holds for the file system of `dossier` (syncfs),
// so that a copy reported finished survives a medium pulled out. Throws ErreurES (57 when the
// device fails) whose Chemin is `dossier`.
void SynchroniserNatif(const QString& dossier);

// The part of a temporary file's name that marks an unfinished copy.
inline const QString MarquePartiel = QStringLiteral(".partiel-");
