#include "mainwindow/frmmp3.h"

// The main window's help, about box and web site.

void FrmMP3::ConnecterAide() {}
