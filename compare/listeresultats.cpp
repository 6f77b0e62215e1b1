/*
 * Stores each track in its list item and turns mouse events into four optional callbacks. The base
 * class sees only what may change the current item, and sees a left press before Appui is called,
 * so the callback finds the new current item. A click exists only at the release, once it is
 * matched with the row kept in ligneAppui.
 */
#include "compare/listeresultats.h"

#include <QMouseEvent>

namespace {

// The title is the item's text; the path and the size ride along.
constexpr int RoleChemin = Qt::UserRole;
constexpr int RoleTaille = Qt::UserRole + 1;

}  // namespace

ListeResultats::ListeResultats(QWidget* parent) : QListWidget(parent) {
  setSortingEnabled(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Long titles scroll sideways rather than being cut.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setUniformItemSizes(true);
}

void ListeResultats::Ajouter(const MorceauAnalyse& morceau) {
  // Giving the list as parent appends the item and makes the list its owner.
  auto* item = new QListWidgetItem(morceau.Titre, this);
  item->setData(RoleChemin, morceau.Chemin);
  item->setData(RoleTaille, morceau.Taille);
}

MorceauAnalyse ListeResultats::Morceau(int ligne) const {
  const QListWidgetItem* element = item(ligne);
  // A row outside the list gives an empty track.
  if (!element) return {};
  return {element->text(), element->data(RoleChemin).toString(), element->data(RoleTaille).toLongLong()};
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
  // A font set in pixels has a point size of -1, so its pixel size is copied instead.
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

void ListeResultats::mousePressEvent(QMouseEvent* evenement) {
  if (evenement->button() == Qt::LeftButton) {
    QListWidget::mousePressEvent(evenement);
    const QModelIndex sous = indexAt(evenement->position().toPoint());
    // A press below the last item gives -1, which no release can match.
    ligneAppui = sous.isValid() ? sous.row() : -1;
  } else {
    evenement->accept();
  }
  if (Appui) Appui(evenement->button());
}

void ListeResultats::mouseMoveEvent(QMouseEvent* evenement) {
  // A drag with a button held would move the current item under the information shown.
  if (evenement->buttons() != Qt::NoButton) {
    evenement->accept();
    return;
  }
  QListWidget::mouseMoveEvent(evenement);
}

// Pressing on row 3 and releasing on row 5 is no click. The row is copied to clic and ligneAppui
// reset before the callbacks run, and Relache comes before Clic.
void ListeResultats::mouseReleaseEvent(QMouseEvent* evenement) {
  const bool gauche = evenement->button() == Qt::LeftButton;
  if (gauche) QListWidget::mouseReleaseEvent(evenement);
  else evenement->accept();
  int clic = -1;
  if (gauche) {
    const QModelIndex sous = indexAt(evenement->position().toPoint());
    if (ligneAppui >= 0 && sous.isValid() && sous.row() == ligneAppui) clic = ligneAppui;
    ligneAppui = -1;
  }
  if (Relache) Relache(evenement->button());
  if (clic >= 0 && Clic) Clic(clic);
}

// Qt sends press, release, double-click, release: the first release can still report a click
// before this one is handled.
void ListeResultats::mouseDoubleClickEvent(QMouseEvent* evenement) {
  evenement->accept();
  // The release that ends a double-click makes no click.
  ligneAppui = -1;
  if (evenement->button() == Qt::LeftButton && DoubleClic) DoubleClic();
}
