#include "mainwindow/frmmp3.h"

// The copy of a new CD to disk.

void FrmMP3::ConnecterCopie() {}
