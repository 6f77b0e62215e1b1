#include "mainwindow/frmmp3.h"

// The main window's editing of the audio formats it handles.

void FrmMP3::ConnecterFormats() {}
