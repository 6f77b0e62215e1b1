#include "mainwindow/frmmp3.h"

// The main window's renaming and deletion of catalogued CDs.

void FrmMP3::ConnecterCD() {}
