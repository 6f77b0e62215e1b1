#pragma once
#include <QSize>
#include <cstdint>
#include <optional>

class QEvent;
class QLabel;
class QWidget;

// The result windows of a new CD share their design measures, in twips.
inline constexpr int LargeurDessinResultats = 8910, HauteurDessinResultats = 6525;
inline constexpr int LargeurMinResultats = 9315, HauteurMinResultats = 5730;
// The information of a result leaves out the CD name, which the tracks of a new CD do not have.
inline constexpr int HauteurInfoResultat = 3200;

// Where a result window opens, as the settings file keeps it: its outer size in twips (0: the
// design size) and its state (0 normal, 1 minimised, 2 maximised), the program-wide fields.
struct GeometrieFenetre {
  int32_t& Hauteur;
  int32_t& Largeur;
  int32_t& EtatFenetre;
};

// Gives the window its saved size and shows it in its saved state. A window saved minimised
// opens normal: hidden in the task bar, the user could not find the running analysis.
void MontrerSelonGeometrie(QWidget& fenetre, const GeometrieFenetre& geometrie);
// Saves what the window comes back to: its state, and the outer size of its normal geometry
// (what a minimised or maximised window comes back to), in whole twips.
void EnregistrerGeometrie(const QWidget& fenetre, const GeometrieFenetre& geometrie);

// A status label's text changed (Qt posts a layout request to its window): true when its
// height no longer follows its lines, so the window must lay itself out again.
bool EtatARedimensionner(const QEvent& evenement, const QLabel& label, int lignesDessin);
// The smallest outer size of a result window whose status label is `surplus` pixels taller
// than its design lines: the lists keep the height they have at the design's smallest size.
void DonnerMinimumResultats(QWidget& fenetre, int surplus);
// The height of the status label at this width, its design lines or as many as its text
// takes once wrapped, the window's minimum made to hold it (DonnerMinimumResultats); none
// when that minimum made the window taller, which laid it out again then.
std::optional<int> TenirEtat(QWidget& fenetre, const QLabel& label, int largeur, int lignesDessin);
