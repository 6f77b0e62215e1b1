#include "mainwindow/frmmp3.h"

// The main window's track actions: a click plays a track, a double click the whole list, a
// right press shows the track's details.

void FrmMP3::ConnecterMorceaux() {}
