#pragma once
#include <QIcon>

// The program's own icons, drawn at start: the five picture buttons, the CD-ROM drive and
// the window.
enum class Icone { Actualiser, NouveauCD, Copier, Enregistrer, Aide, LecteurCD };
QIcon DessinerIcone(Icone icone, int taille = 32);
