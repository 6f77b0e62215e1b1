#pragma once
#include <QString>

// A CD-ROM path is stored drive-independently: "D:\Album\a.mp3" is kept as "[CD]\Album\a.mp3".
QString CheminCD(const QString& cheminLecteur);
// A stored path made real: a "[CD]" prefix becomes the first two characters of lecteurCD.
QString CheminReel(const QString& cheminStocke, const QString& lecteurCD);

// The program directory of the command, absolute and native, without a trailing separator:
// `donne` (its --dossier) when not empty, else $TUNEVAULT_DOSSIER, else `courant` when it holds
// Tunevault.mdb, Tunevault.ini or Tunevault.drives, else the launcher's per-user folder
// ($XDG_DATA_HOME/tunevault, by default ~/.local/share/tunevault) when it exists, else `courant`.
// A relative folder is taken from `courant`.
QString DossierCommande(const QString& donne, const QString& courant);
