#pragma once
#include <QString>
#include <vector>

struct Etat;

// The ten format boxes and their two arrows, shared by the main window (selection row 0)
// and the copy window (row 1). Box i shows extension DecalageFormats + i.
inline constexpr int NombreBoitesFormats = 10;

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
