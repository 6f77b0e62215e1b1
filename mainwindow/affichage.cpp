/*
 * Packs a colour into one integer and picks a font family's closest style.
 */
#include "mainwindow/affichage.h"

#include <cstdlib>
#include <tuple>

int32_t ValeurCouleur(int rouge, int vert, int bleu) {
  return (rouge & 0xFF) | (vert & 0xFF) << 8 | (bleu & 0xFF) << 16;
}

QString StyleAMontrer(const QList<StylePolice>& styles, int poids, bool penche) {
  const StylePolice* meilleur = nullptr;
  const auto ecart = [&](const StylePolice& style) {
    // Tuples compare left to right and false sorts before true, so a matching slant outranks any
    // weight difference.
    return std::make_tuple(style.Penche != penche, std::abs(style.Poids - poids), style.Nom.size());
  };
  for (const StylePolice& style : styles)
    if (!meilleur || ecart(style) < ecart(*meilleur)) meilleur = &style;
  return meilleur ? meilleur->Nom : QString();
}
