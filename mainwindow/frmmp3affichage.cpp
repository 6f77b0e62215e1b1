#include "mainwindow/frmmp3.h"

// The main window's list export (file and clipboard) and display preferences (fonts, colours,
// the CD-ROM drive).

void FrmMP3::ConnecterAffichage() {}
