#pragma once
#include <QRect>
#include <QString>
#include <vector>

struct Etat;

// The ten format boxes and their two arrows, shared by the main window (selection row 0)
// and the copy window (row 1). Box i shows extension DecalageFormats + i.
inline constexpr int NombreBoitesFormats = 10;

// The controls' names, and their places as the main window is designed (pixels): the
// arrows at both ends of the row, the boxes between them.
QString NomBoiteFormat(int boite);
inline const QString NomFlecheMoins = QStringLiteral("CommandExtMoins");
inline const QString NomFlechePlus = QStringLiteral("CommandExtPlus");
inline constexpr QRect PlaceFlecheMoins{8, 408, 33, 17};
inline constexpr QRect PlaceFlechePlus{600, 408, 33, 17};
inline constexpr QRect PlaceBoiteFormat(int boite) { return {48 + boite * 55, 408, 49, 17}; }

struct BoiteFormat {
  QString Legende;
  bool Coche = false;
};
// The boxes that show an extension: min(DernierFormat, 9) + 1 of them.
std::vector<BoiteFormat> BoitesFormats(const Etat& etat, int rangee);

// Left click on box i, whose tick is now `coche`: false when ignored (BloquerClicFormat).
bool ClicFormat(Etat& etat, int rangee, int boite, bool coche);
// Right-button press on box i ("un seul-tous"): a ticked box, unless everything was
// selected, selects every extension; otherwise only this box's extension stays selected.
void AppuiDroitFormat(Etat& etat, int rangee, int boite, bool coche);

// What the arrows may do after a move of the view.
struct EtatFleches {
  bool MoinsActif;
  bool PlusActif;
};
EtatFleches FormatPrecedent(Etat& etat);
EtatFleches PremierFormat(Etat& etat);
EtatFleches FormatSuivant(Etat& etat);
EtatFleches DernierFormatVisible(Etat& etat);
