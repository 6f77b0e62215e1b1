/*
 * Turns an outer size asked for a window into the inner size to set, and gives a corrected one
 * when the frame turns up: 650x492 first, then 648x467 once a 2x25 frame is seen.
 */
#include "platform/formes/tailleexterieure.h"

QSize TailleExterieure::Demander(QSize exterieure) {
  demandee = exterieure;
  donnee = exterieure - cadre;
  return donnee;
}

std::optional<QSize> TailleExterieure::CadreVu(QSize interieur, QSize cadreVu) {
  const bool garde = Garde(interieur);
  cadre = cadreVu;
  if (!garde || donnee == *demandee - cadre) return std::nullopt;
  donnee = *demandee - cadre;
  return donnee;
}

QSize TailleExterieure::Exterieure(QSize interieur) const { return Garde(interieur) ? *demandee : interieur + cadre; }

QSize TailleExterieure::InterieureEncadree(QSize interieur, QSize cadreActuel) const {
  if (!Garde(interieur)) return interieur;
  return *demandee - (cadre.isNull() ? cadreActuel : cadre);
}
