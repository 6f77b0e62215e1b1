#include "mainwindow/frmmp3.h"

// The search of a new CD for the tracks already catalogued.

void FrmMP3::ConnecterRecherche() {}
