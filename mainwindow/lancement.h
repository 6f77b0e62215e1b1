#pragma once

struct Etat;
class FrmMP3;

// The first run of the start-up with the main window: the settings reach its controls, the
// list of CD names is filled and the window is shown. False, after telling the user, when
// the catalogue cannot be used; nothing has been written then.
bool OuvrirFenetrePrincipale(Etat& etat, FrmMP3& fenetre);
