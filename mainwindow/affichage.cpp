/*
 * Packs three channels, each cut to its low 8 bits: (255, 128, 0) gives 0x0080FF.
 */
#include "mainwindow/affichage.h"

int32_t ValeurCouleur(int rouge, int vert, int bleu) {
  return (rouge & 0xFF) | (vert & 0xFF) << 8 | (bleu & 0xFF) << 16;
}
