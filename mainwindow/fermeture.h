#pragma once

struct Etat;
struct ReglagesAffichage;

// The end of the program once the main window has recorded its sizes: the settings are
// written, the catalogue closed, the list file and the playlist deleted (errors ignored).
// False when the settings could not be written (the previous file is kept).
bool FermerProgramme(Etat& etat, const ReglagesAffichage& affichage);
