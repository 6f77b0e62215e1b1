#pragma once
#include <QHash>
#include <QRect>
#include <QSize>
#include <QString>

// The main window's layout rules, on the controls' geometry by name (pixels).
using Places = QHash<QString, QRect>;

inline constexpr int HauteurExterieureMin = 6900;  // twips
inline constexpr int LargeurExterieureMin = 9000;
inline constexpr int HauteurIconesSeules = 8000;   // at or below: the picture buttons show icons only
inline constexpr int LargeurMinListeCD = 80;
inline constexpr int LargeurMinListeMorceaux = 120;

// The controls' geometry as the window is designed (inner area 642 x 434).
const Places& PlacesDeConception();

struct Disposition {
  Places Nouvelles;          // every control that moves or changes size
  bool IconesSeules = false;
  bool Fleches = false;      // the arrows of the format row are shown
  int DerniereBoite = -1;    // boxes 0..DerniereBoite are shown
};

// Lays the window out for an inner size (W x H) and an outer height, from the controls'
// current geometry (the list widths keep their proportion).
Disposition CalculerDisposition(QSize interieur, int hauteurExterieureTwips, const Places& actuelles,
                                int dernierFormat);

// Moves the border between the two lists by d pixels to the left (d < 0: to the right);
// false, and nothing changed, when a list would get narrower than it may.
bool DeplacerReglage(Places& places, int d);
