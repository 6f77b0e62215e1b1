#pragma once
#include <cstdint>

// The colour value the settings file keeps: red in the low byte, then green, then blue; never
// negative, since negative values name system colours.
int32_t ValeurCouleur(int rouge, int vert, int bleu);
