/*
 * Works out what the format boxes show and changes the selection behind them, with no widget
 * involved. Box i stands for table entry DecalageFormats + i, and rangee picks the selection
 * column. The click functions write SelFormat; the arrow functions move DecalageFormats and return
 * which arrows may be enabled, after which the caller redraws from BoitesFormats.
 */
#include "lecture/selecteurformats.h"

#include <algorithm>

#include "core/demarrage.h"

QString NomBoiteFormat(int boite) { return QStringLiteral("CheckFormat(%1)").arg(boite); }

std::vector<BoiteFormat> BoitesFormats(const Etat& etat, int rangee) {
  std::vector<BoiteFormat> boites;
  const TableFormats& formats = etat.Formats;
  // A DernierFormat of 3 gives four boxes, one of 14 gives ten.
  for (int i = 0; i <= std::min(formats.DernierFormat, NombreBoitesFormats - 1); ++i) {
    const int format = etat.DecalageFormats + i;
    boites.push_back({formats.ExtFormat[format], formats.SelFormat[format][rangee] == 1});
  }
  return boites;
}

bool ClicFormat(Etat& etat, int rangee, int boite, bool coche) {
  if (etat.BloquerClicFormat == 1) return false;
  etat.Formats.SelFormat[boite + etat.DecalageFormats][rangee] = coche ? 1 : 0;
  return true;
}

void AppuiDroitFormat(Etat& etat, int rangee, int boite, bool coche) {
  TableFormats& formats = etat.Formats;
  int nombre = 0;
  for (int j = 0; j <= formats.DernierFormat; ++j) nombre += formats.SelFormat[j][rangee];
  // Boxes and table entries are set alike, so the outcome does not depend on the view.
  const bool toutEtaitChoisi = nombre == formats.DernierFormat + 1;
  // With everything selected a ticked box gives 0, so a second right press goes back from all to
  // one.
  const uint8_t valeur = coche && !toutEtaitChoisi ? 1 : 0;
  for (int j = 0; j <= formats.DernierFormat; ++j) formats.SelFormat[j][rangee] = valeur;
  // Set after the loop, which has just cleared this entry with the others.
  if (valeur == 0) formats.SelFormat[boite + etat.DecalageFormats][rangee] = 1;
}

EtatFleches FormatPrecedent(Etat& etat) {
  etat.DecalageFormats = std::max(0, etat.DecalageFormats - 1);
  return {etat.DecalageFormats > 0, true};
}

EtatFleches PremierFormat(Etat& etat) {
  etat.DecalageFormats = 0;
  return {false, true};
}

EtatFleches FormatSuivant(Etat& etat) {
  // With DernierFormat 14 the last offset is 5, so box 9 shows entry 14; max keeps 0 for a table
  // that fits the boxes.
  const int dernier = std::max(0, etat.Formats.DernierFormat - (NombreBoitesFormats - 1));
  etat.DecalageFormats = std::min(dernier, etat.DecalageFormats + 1);
  return {true, etat.DecalageFormats < dernier};
}

EtatFleches DernierFormatVisible(Etat& etat) {
  etat.DecalageFormats = std::max(0, etat.Formats.DernierFormat - (NombreBoitesFormats - 1));
  return {true, false};
}
