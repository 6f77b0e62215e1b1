#pragma once
#include <QList>
#include <QString>
#include <cstdint>

// The colour value the settings file keeps: red in the low byte, then green, then blue; never
// negative, since negative values name system colours.
int32_t ValeurCouleur(int rouge, int vert, int bleu);

// One style of a font family, as the font chooser lists it ("Bold Oblique", weight 700,
// slanted: italic and oblique faces alike).
struct StylePolice {
  QString Nom;
  int Poids;
  bool Penche;
};

// The style the font chooser must show for a font of this weight and slant, named as the
// family names it: the same slant when the family has it, then the nearest weight, then the
// shortest name, the plain face before its condensed or other variants. Empty without styles.
QString StyleAMontrer(const QList<StylePolice>& styles, int poids, bool penche);
