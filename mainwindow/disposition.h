#pragma once
#include <QHash>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

// The main window's layout rules, on the controls' geometry by name (pixels).
using Places = QHash<QString, QRect>;

inline constexpr int HauteurExterieureMin = 6900;  // twips
inline constexpr int LargeurExterieureMin = 9000;
inline constexpr int HauteurIconesSeules = 8000;   // at or below: the picture buttons show icons only
inline constexpr int LargeurMinListeCD = 80;
inline constexpr int LargeurMinListeMorceaux = 120;
// The first row's gaps shrink down to this before its texts do.
inline constexpr int EcartMinPremiereRangee = 4;
// The format row's gaps shrink down to this before its boxes give up the width their
// captions want.
inline constexpr int EcartMinFormats = 2;
// LabelLecteur comes no nearer than this to Label2.
inline constexpr int EcartMinLabelLecteur = 10;

// The controls' geometry as the window is designed (inner area 642 x 434).
const Places& PlacesDeConception();

struct Disposition {
  Places Nouvelles;          // every control that moves or changes size
  bool IconesSeules = false;
  bool Fleches = false;      // the arrows of the format row are shown
  int DerniereBoite = -1;    // boxes 0..DerniereBoite are shown
  // How much wider than the window the first row is with its smallest gaps (0: it fits);
  // its texts must then shrink.
  int DepassementPremiereRangee = 0;
};

// Lays the window out for an inner size (W x H) and an outer height, from the controls'
// current geometry (the list widths keep their proportion). The widths given to LabelLecteur
// and to the format boxes are those their whole captions want: the format boxes get them,
// never below their design width, while the row holds them; LabelLecteur as PlaceLabelLecteur
// places it.
Disposition CalculerDisposition(QSize interieur, int hauteurExterieureTwips, const Places& actuelles,
                                int dernierFormat);

// LabelLecteur ends 10 pixels before CommandLecteurMoins, as wide as the width it has in
// places, but no wider than the room left after Label2: a longer caption is cut there.
QRect PlaceLabelLecteur(const Places& places);

// Moves the border between the two lists by d pixels to the left (d < 0: to the right);
// false, and nothing changed, when a list would get narrower than it may.
bool DeplacerReglage(Places& places, int d);

// A picture button's caption on at most two lines of the given width: the tag as it is when
// it fits, else broken at the blank that gives the narrowest lines.
QString CouperLegende(const QString& tag, int largeur, const std::function<int(const QString&)>& mesure);
