#pragma once

class QGroupBox;
class QLabel;
class QVBoxLayout;
class QWidget;

// A titled frame of the fixed dialogs: its text at the top, wrapped within a fixed width as
// TexteFixe does, and below it the controls the caller makes inside the frame and adds to the
// pile, one under the other.
struct CadreTexte {
  QGroupBox* Cadre;
  QLabel* Texte;
  QVBoxLayout* Pile;
};

CadreTexte CadreAvecTexte(QWidget* parent, const char* nomCadre, const char* titre, const char* nomTexte,
                          const char* texte, int largeur);
