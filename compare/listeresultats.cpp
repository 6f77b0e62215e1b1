#include "compare/listeresultats.h"

namespace {

// The title is the item's text; the path, the size and the sound properties ride along.
constexpr int RoleChemin = Qt::UserRole;
constexpr int RoleTaille = Qt::UserRole + 1;
// Then the duration, bit rate, sample rate and channels, each null when unknown.
constexpr int RoleDuree = Qt::UserRole + 2, RoleDebit = Qt::UserRole + 3, RoleFrequence = Qt::UserRole + 4,
              RoleCanaux = Qt::UserRole + 5;

template <typename T>
QVariant Valeur(const std::optional<T>& valeur) {
  return valeur ? QVariant::fromValue(*valeur) : QVariant();
}

template <typename T>
std::optional<T> Valeur(const QVariant& valeur) {
  return valeur.isNull() ? std::nullopt : std::optional<T>(valeur.value<T>());
}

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
  auto* item = new QListWidgetItem(morceau.Titre, this);
  item->setData(RoleChemin, morceau.Chemin);
  item->setData(RoleTaille, morceau.Taille);
  item->setData(RoleDuree, Valeur(morceau.Proprietes.DureeMs));
  item->setData(RoleDebit, Valeur(morceau.Proprietes.DebitKbits));
  item->setData(RoleFrequence, Valeur(morceau.Proprietes.FrequenceHz));
  item->setData(RoleCanaux, Valeur(morceau.Proprietes.Canaux));
}

MorceauAnalyse ListeResultats::Morceau(int ligne) const {
  const QListWidgetItem* element = item(ligne);
  if (!element) return {};
  ProprietesAudio proprietes;
  proprietes.DureeMs = Valeur<qint64>(element->data(RoleDuree));
  proprietes.DebitKbits = Valeur<int>(element->data(RoleDebit));
  proprietes.FrequenceHz = Valeur<int>(element->data(RoleFrequence));
  proprietes.Canaux = Valeur<int>(element->data(RoleCanaux));
  return {element->text(), element->data(RoleChemin).toString(), element->data(RoleTaille).toLongLong(), proprietes};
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
