#include "mainwindow/frmmp3.h"

// The main window's players: the current player's label, its arrows and the players window.

void FrmMP3::ConnecterPlayers() {}

bool FrmMP3::menuChemin_Click() { return false; }
