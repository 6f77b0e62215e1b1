#pragma once
#include <QSize>
#include <cstdint>

class QWidget;

// Where a result window of a new CD opens, as the settings file keeps it: its outer size in
// twips (0: the design size) and its state (0 normal, 1 minimised, 2 maximised).
struct GeometrieFenetre {
  int32_t Hauteur = 0, Largeur = 0, EtatFenetre = 0;
};

// Gives the window its saved size and shows it in its saved state. A window saved minimised
// opens normal: hidden in the task bar, the user could not find the running analysis.
void MontrerSelonGeometrie(QWidget& fenetre, const GeometrieFenetre& geometrie, QSize interieurDessin);
// What is saved when the window closes: its state, and the outer size of its normal
// geometry (what a minimised or maximised window comes back to), in whole twips.
GeometrieFenetre LireGeometrie(const QWidget& fenetre);
