/*
 * Works out where the main window's controls go, on rectangles held by control name, with no
 * widget touched. CalculerDisposition copies the rectangles it is given, fixes the lists' heights,
 * hangs the rows below them, shares the width between the lists, then places what depends on those
 * results, so its steps can't be freely reordered. DeplacerReglage applies the same list minimums
 * to a drag of the border and changes its argument in place.
 */
#include "mainwindow/disposition.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "lecture/selecteurformats.h"

namespace {

// Items spread over a width with equal gaps between them and at both edges: n items, n + 1 gaps.
void Repartir(Places& places, const QStringList& noms, double largeur) {
  // The position adds up unrounded and is rounded as each item is placed, so rounding errors don't
  // pile up. Two items of 100 in a width of 320 leave gaps of 40: lefts 40 and 180. Items wider
  // than the row give a negative gap and overlap.
  double somme = 0;
  for (const QString& nom : noms) somme += places[nom].width();
  const double ecart = (largeur - somme) / (noms.size() + 1);
  double gauche = ecart;
  for (const QString& nom : noms) {
    places[nom].moveLeft(static_cast<int>(std::lround(gauche)));
    gauche += places[nom].width() + ecart;
  }
}

// The first row: equal gaps while they are not below the smallest; else the smallest gaps
// from the left edge, and what still overflows is told.
int RepartirPremiereRangee(Places& places, const QStringList& noms, int largeur) {
  int somme = 0;
  for (const QString& nom : noms) somme += places[nom].width();
  const int intervalles = static_cast<int>(noms.size()) + 1;
  if (largeur - somme >= EcartMinPremiereRangee * intervalles) {
    Repartir(places, noms, largeur);
    return 0;
  }
  int gauche = EcartMinPremiereRangee;
  for (const QString& nom : noms) {
    places[nom].moveLeft(gauche);
    gauche += places[nom].width() + EcartMinPremiereRangee;
  }
  // gauche already counts the gap after the last item, so the result is above 0 here. Six items
  // totalling 630 in 642 need 630 + 7 * 4 = 658: 16 is returned.
  return gauche - largeur;
}

// The format boxes take the widths their captions want, never below their design width,
// while the row keeps its smallest gaps; else the widest give way down to a common width.
void ElargirBoites(Places& places, int derniereBoite, bool fleches, int largeur) {
  std::vector<int> voulues;
  for (int i = 0; i <= derniereBoite; ++i)
    voulues.push_back(std::max(PlaceBoiteFormat(i).width(), places[NomBoiteFormat(i)].width()));
  const int elements = derniereBoite + 1 + (fleches ? 2 : 0);
  int place = largeur - EcartMinFormats * (elements + 1);
  if (fleches) place -= places[NomFlecheMoins].width() + places[NomFlechePlus].width();
  // The narrow boxes keep their widths as long as an equal share of what is left holds them.
  std::vector<int> triees = voulues;
  // Smallest first, so that what a narrow box leaves unused goes to the wider ones. Widths 40, 60
  // and 100 in a room of 150: 40 passes (3 * 40 = 120), 110 remains, 2 * 60 is too much, and the
  // cap is 55. The boxes get 40, 55 and 55.
  std::sort(triees.begin(), triees.end());
  int plafond = std::numeric_limits<int>::max();
  for (size_t i = 0; i < triees.size(); ++i) {
    const int restantes = static_cast<int>(triees.size() - i);
    if (triees[i] * restantes > place) {
      plafond = std::max(0, place / restantes);
      break;
    }
    place -= triees[i];
  }
  for (int i = 0; i <= derniereBoite; ++i) places[NomBoiteFormat(i)].setWidth(std::min(voulues[i], plafond));
}

void SuivreListes(Places& p) {
  // setLeft keeps the right edge and so changes the width; setWidth must come after it.
  p["Label4"].setLeft(p["List1"].left());
  p["Label4"].setWidth(p["List1"].width());
  p["Label5"].setLeft(p["DBList2"].left());
  p["Label5"].setWidth(p["DBList2"].width());
}

}  // namespace

const Places& PlacesDeConception() {
  static const Places places = [] {
    Places p{{"Label4", {128, 8, 153, 17}},        {"Label5", {296, 8, 329, 17}},
             {"List1", {128, 32, 153, 251}},       {"LabelReglage", {280, 32, 17, 249}},
             {"DBList2", {296, 32, 329, 251}},     {"Command1", {16, 32, 97, 45}},
             {"CheckAutoRefresh", {24, 40, 17, 17}}, {"ComNouveau", {16, 80, 97, 45}},
             {"comcopier", {16, 136, 97, 41}},     {"comsave", {16, 184, 97, 45}},
             {"Comaide", {16, 240, 97, 45}},       {"Check1", {16, 304, 105, 13}},
             {"Check3", {128, 304, 121, 13}},      {"Option1", {256, 304, 73, 13}},
             {"Option2", {336, 304, 81, 13}},      {"Option3", {424, 304, 73, 13}},
             {"Label1", {544, 304, 78, 13}},       {"Image1", {8, 352, 16, 16}},
             {"Label2", {32, 352, 19, 13}},        {"LabelLecteur", {180, 336, 37, 13}},
             {"CommandLecteurMoins", {224, 336, 33, 17}}, {"CommandLecteurPlus", {256, 336, 33, 17}},
             {"Label3", {304, 336, 56, 19}},       {"ComboRech", {376, 328, 249, 21}},
             {NomFlecheMoins, PlaceFlecheMoins},   {NomFlechePlus, PlaceFlechePlus}};
    for (int i = 0; i < NombreBoitesFormats; ++i) p.insert(NomBoiteFormat(i), PlaceBoiteFormat(i));
    return p;
  }();
  return places;
}

Disposition CalculerDisposition(QSize interieur, int hauteurExterieureTwips, const Places& actuelles,
                                int dernierFormat) {
  Disposition d;
  Places p = actuelles;
  const int W = interieur.width(), H = interieur.height();

  d.IconesSeules = hauteurExterieureTwips <= HauteurIconesSeules;
  for (const char* nom : {"Command1", "ComNouveau", "Comaide"}) p[nom].setHeight(d.IconesSeules ? 45 : 60);
  for (const char* nom : {"comcopier", "comsave"}) p[nom].setHeight(d.IconesSeules ? 45 : 75);

  d.DerniereBoite = std::min(dernierFormat, NombreBoitesFormats - 1);
  const int comaide = p["Comaide"].width();
  const double total = p["DBList2"].width() + p["List1"].width();
  // 64 is four margins of 16: left of the buttons, between them and List1, between the lists, and
  // at the right edge. At the design size the ratio is 481 / 482.
  const double rapport = (W - 64 - comaide) / total;

  p["DBList2"].setHeight(H - 130);
  p["List1"].setHeight(p["DBList2"].height());
  // The rows hang from the lists' bottom. With H = 434 and a top of 32 the lists end at 336, and
  // the rows start at 350, 376 and 408.
  const int bas = p["DBList2"].top() + p["DBList2"].height();
  for (const char* nom : {"Check1", "Check3", "Option1", "Option2", "Option3", "Label1"}) p[nom].moveTop(bas + 14);
  for (const char* nom : {"ComboRech", "CommandLecteurMoins", "CommandLecteurPlus"}) p[nom].moveTop(bas + 40);
  for (const char* nom : {"Label2", "Label3", "LabelLecteur"}) p[nom].moveTop(bas + 43);
  p["Image1"].moveTop(bas + 41);

  d.Fleches = dernierFormat >= 10;
  QStringList rangee;
  if (d.Fleches) rangee << NomFlecheMoins;
  for (int i = 0; i <= d.DerniereBoite; ++i) rangee << NomBoiteFormat(i);
  if (d.Fleches) rangee << NomFlechePlus;
  for (const QString& nom : rangee) p[nom].moveTop(bas + 72);
  // The widths must be final before Repartir works out the gaps from them.
  ElargirBoites(p, d.DerniereBoite, d.Fleches, W);
  Repartir(p, rangee, W);

  // operator[] inserts a missing name, and an insertion can move the rectangles these references
  // point to: the names used below must already be in p.
  QRect& list1 = p["List1"];
  QRect& dbList2 = p["DBList2"];
  list1.moveLeft(16 + comaide + 16);
  list1.setWidth(std::max(LargeurMinListeCD, static_cast<int>(std::floor(list1.width() * rapport))));
  dbList2.setWidth(std::max(LargeurMinListeMorceaux, W - (list1.width() + 64 + comaide)));
  dbList2.moveLeft(W - 16 - dbList2.width());
  // At its minimum the track list no longer follows the ratio, so List1 takes what is left, ending
  // 16 pixels before it. This may bring it below LargeurMinListeCD.
  if (dbList2.width() == LargeurMinListeMorceaux) list1.setWidth(dbList2.left() - (48 + comaide));

  const QStringList boutons = {"Command1", "ComNouveau", "comcopier", "comsave", "Comaide"};
  int hauteurs = 0;
  for (const QString& nom : boutons) hauteurs += p[nom].height();
  // Five buttons have four gaps, so the column ends level with the lists. Heights of 45 in a list
  // of 304 give gaps of 19.75 and tops of 32, 97, 162, 226 and 291.
  const double ecartV = (list1.height() - hauteurs) / 4.0;
  p["Command1"].moveTo(16, 32);
  double haut = 32;
  for (int i = 1; i < boutons.size(); ++i) {
    haut += p[boutons[i - 1]].height() + ecartV;
    p[boutons[i]].moveTo(16, static_cast<int>(std::lround(haut)));
  }

  p["Image1"].moveLeft(p["Command1"].left());
  p["Label2"].moveLeft(p["Image1"].left() + p["Image1"].width() + 6);
  SuivreListes(p);

  d.DepassementPremiereRangee =
      RepartirPremiereRangee(p, {"Check1", "Check3", "Option1", "Option2", "Option3", "Label1"}, W);
  // This row is placed outwards from Label3 at the middle: the combo runs to the track list's
  // right edge, the two arrows and LabelLecteur go leftwards, each from the one before.
  QRect& label3 = p["Label3"];
  label3.moveLeft(W / 2);
  QRect& combo = p["ComboRech"];
  combo.moveLeft(label3.left() + label3.width() + 10);
  combo.setWidth(dbList2.left() + dbList2.width() - combo.left());
  QRect& plus = p["CommandLecteurPlus"];
  plus.moveLeft(label3.left() - plus.width() - 30);
  QRect& moins = p["CommandLecteurMoins"];
  moins.moveLeft(plus.left() - moins.width());
  p["LabelLecteur"] = PlaceLabelLecteur(p);

  QRect& reglage = p["LabelReglage"];
  reglage.setTop(list1.top());
  reglage.setHeight(list1.height());
  reglage.moveLeft(list1.left() + list1.width());
  reglage.setWidth(dbList2.left() - (list1.left() + list1.width()));

  d.Nouvelles = p;
  return d;
}

QRect PlaceLabelLecteur(const Places& places) {
  QRect label = places["LabelLecteur"];
  const int droite = places["CommandLecteurMoins"].left() - 10;
  const int gauche = places["Label2"].left() + places["Label2"].width() + EcartMinLabelLecteur;
  // With no room left the width is 0, not negative.
  label.setWidth(std::max(0, std::min(label.width(), droite - gauche)));
  label.moveLeft(droite - label.width());
  return label;
}

bool DeplacerReglage(Places& p, int d) {
  // Both limits are checked before anything changes. The sum of the two widths stays the same:
  // with d = 5, widths of 153 and 329 become 148 and 334.
  if (p["DBList2"].width() + d < LargeurMinListeMorceaux || p["List1"].width() - d < LargeurMinListeCD) return false;
  p["List1"].setWidth(p["List1"].width() - d);
  p["LabelReglage"].moveLeft(p["LabelReglage"].left() - d);
  p["DBList2"].setLeft(p["DBList2"].left() - d);
  SuivreListes(p);
  return true;
}

QString CouperLegende(const QString& tag, int largeur, const std::function<int(const QString&)>& mesure) {
  if (mesure(tag) <= largeur) return tag;
  QString meilleure = tag;
  int plusLongue = mesure(tag);
  for (qsizetype blanc = tag.indexOf(QLatin1Char(' ')); blanc >= 0; blanc = tag.indexOf(QLatin1Char(' '), blanc + 1)) {
    const QString haut = tag.left(blanc), bas = tag.mid(blanc + 1);
    const int ligne = std::max(mesure(haut), mesure(bas));
    // The strict comparison keeps the first of equal breaks. Counting one unit a letter,
    // "Enregistrer liste des morceaux" gives lines of at most 18, 17 and 21, so it breaks before
    // "des". The result may still be wider than largeur.
    if (ligne < plusLongue) {
      plusLongue = ligne;
      meilleure = haut + QLatin1Char('\n') + bas;
    }
  }
  return meilleure;
}
