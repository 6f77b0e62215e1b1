#pragma once
#include <memory>

struct Etat;
class FrmMP3;

// The program with its main window, started in the current directory as main starts it, and
// shown; a start that fails stops the test.
FrmMP3& DemarrerProgramme(std::unique_ptr<Etat>& etat, std::unique_ptr<FrmMP3>& fenetre);
// Closes the main window through its closing sequence and lets the program go.
void FermerProgramme(std::unique_ptr<Etat>& etat, std::unique_ptr<FrmMP3>& fenetre);
