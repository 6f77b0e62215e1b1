/*
 * Keeps each track inside its own list item, so no second container has to stay in step with the
 * list. Ajouter writes the track's fields under separate item roles; Morceau and Chemins read them
 * back under the same roles. PrendreApparence is independent of the tracks and only copies another
 * widget's look.
 */
#include "compare/listeresultats.h"

namespace {

// The title is the item's text; the path, the size and the sound properties ride along.
constexpr int RoleChemin = Qt::UserRole;
constexpr int RoleTaille = Qt::UserRole + 1;
// Then the sound properties, as the analysis found them.
constexpr int RoleProprietes = Qt::UserRole + 2;

}  // namespace

ListeResultats::ListeResultats(QWidget* parent) : SourisListe<QListWidget>(parent) {
  setSortingEnabled(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Long titles scroll sideways rather than being cut.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setUniformItemSizes(true);
}

void ListeResultats::Ajouter(const MorceauAnalyse& morceau) {
  // Built with the list as parent, the item is appended at once and owned by the list.
  auto* item = new QListWidgetItem(morceau.Titre, this);
  item->setData(RoleChemin, morceau.Chemin);
  item->setData(RoleTaille, morceau.Taille);
  item->setData(RoleProprietes, QVariant::fromValue(morceau.Proprietes));
}

// A row outside the list gives an empty track, because item() returns null there.
MorceauAnalyse ListeResultats::Morceau(int ligne) const {
  const QListWidgetItem* element = item(ligne);
  if (!element) return {};
  return {element->text(), element->data(RoleChemin).toString(), element->data(RoleTaille).toLongLong(),
          element->data(RoleProprietes).value<ProprietesAudio>()};
}

QStringList ListeResultats::Chemins() const {
  QStringList chemins;
  chemins.reserve(count());
  for (int ligne = 0; ligne < count(); ++ligne) chemins << item(ligne)->data(RoleChemin).toString();
  return chemins;
}

void ListeResultats::PrendreApparence(const QWidget& modele) {
  QFont police = font();
  const QFont autre = modele.font();
  police.setFamily(autre.family());
  // Qt gives a point size of -1 for a font set in pixels; the pixel size is copied then.
  if (autre.pointSizeF() > 0) police.setPointSizeF(autre.pointSizeF());
  else police.setPixelSize(autre.pixelSize());
  police.setBold(autre.bold());
  police.setItalic(autre.italic());
  setFont(police);
  QPalette couleurs = palette();
  for (const QPalette::ColorRole role : {QPalette::Text, QPalette::Base})
    couleurs.setColor(role, modele.palette().color(role));
  setPalette(couleurs);
}
