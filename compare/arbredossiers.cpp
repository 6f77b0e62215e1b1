/*
 * Shows one drive's folders as a tree that is filled level by level. Each item carries its full
 * path and a flag telling whether its sub-folders were already asked for. OuvrirLecteur builds the
 * root; after that, expanding an item and walking down a path in ChoisirDossier both go through
 * ChargerSousDossiers, which reads an item at most once. ChoisirService must come first, as
 * nothing is loaded without a service.
 */
#include "compare/arbredossiers.h"

#include <QHeaderView>
#include <algorithm>

#include "compare/copiecd.h"
#include "platform/lecteurs/lecteurs.h"

namespace {

constexpr int RoleChemin = Qt::UserRole;
constexpr int RoleCharge = Qt::UserRole + 1;

// Only the first letter counts: "e: [DATA]" gives "E:\".
QString RacineDe(const QString& lecteur) { return lecteur.left(1).toUpper() + QStringLiteral(":\\"); }

}  // namespace

ArbreDossiers::ArbreDossiers(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setColumnCount(1);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setRootIsDecorated(true);
  connect(this, &QTreeWidget::itemExpanded, this, &ArbreDossiers::ChargerSousDossiers);
}

void ArbreDossiers::ChoisirService(ServiceLecteurs& lecteurs) { service = &lecteurs; }

QTreeWidgetItem* ArbreDossiers::NouvelElement(const QString& nom, const QString& chemin) {
  auto* element = new QTreeWidgetItem(QStringList(nom));
  element->setData(0, RoleChemin, chemin);
  element->setData(0, RoleCharge, false);
  // Whether it has sub-folders is known only once it is read.
  element->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  return element;
}

void ArbreDossiers::OuvrirLecteur(const QString& lecteur) {
  if (!service) return;
  const QString racine = RacineDe(lecteur);
  // The drives read anew, so a disc put in since is seen; the root read before anything
  // changes, so a drive that is not ready leaves the tree alone.
  service->Lecteurs();
  const DossierLecteur dossier = service->Dossier(racine);
  clear();
  QTreeWidgetItem* haut = NouvelElement(racine, racine);
  addTopLevelItem(haut);
  // Marked before setExpanded below, whose itemExpanded signal would otherwise read the root again
  // and add its folders twice.
  haut->setData(0, RoleCharge, true);
  AjouterSousDossiers(haut, dossier.SousDossiers);
  haut->setExpanded(true);
  setCurrentItem(haut);
}

void ArbreDossiers::ChargerSousDossiers(QTreeWidgetItem* element) {
  if (!element || element->data(0, RoleCharge).toBool() || !service) return;
  // Set before the read, so a folder that fails is not asked again until OuvrirLecteur rebuilds
  // the tree.
  element->setData(0, RoleCharge, true);
  const QString chemin = element->data(0, RoleChemin).toString();
  QStringList noms;
  try {
    noms = service->Dossier(chemin).SousDossiers;
  } catch (const ErreurES&) {
    // Unreadable or gone since it was listed: shown without sub-folders.
  }
  AjouterSousDossiers(element, noms);
}

void ArbreDossiers::AjouterSousDossiers(QTreeWidgetItem* element, QStringList noms) {
  std::sort(noms.begin(), noms.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  const QString chemin = element->data(0, RoleChemin).toString();
  for (const QString& nom : noms) element->addChild(NouvelElement(nom, JoindreChemin(chemin, nom)));
  // Takes away the expand arrow that NouvelElement shows before the contents are known.
  if (noms.isEmpty()) element->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

bool ArbreDossiers::ChoisirDossier(const QString& chemin) {
  QTreeWidgetItem* element = topLevelItem(0);
  // Without a root, or with another drive's letter, there is nothing to walk.
  if (!element || chemin.left(2).compare(Lecteur(), Qt::CaseInsensitive) != 0) return false;
  // "E:\Musique\Rock" gives "Musique" and "Rock"; "E:\" gives no part, so the root itself is
  // chosen.
  const QStringList parties = chemin.mid(3).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
  for (const QString& partie : parties) {
    ChargerSousDossiers(element);
    // The exact name first: "Rock" and "rock" may both be there.
    QTreeWidgetItem* suivant = nullptr;
    for (const Qt::CaseSensitivity casse : {Qt::CaseSensitive, Qt::CaseInsensitive})
      for (int i = 0; i < element->childCount() && !suivant; ++i)
        if (element->child(i)->text(0).compare(partie, casse) == 0) suivant = element->child(i);
    // Leaves before anything is expanded or highlighted, though the folders read on the way stay
    // loaded.
    if (!suivant) return false;
    element = suivant;
  }
  // Opens the ancestors, not the chosen folder; the walk has already loaded them, so the signal
  // reads nothing more.
  for (QTreeWidgetItem* parent = element->parent(); parent; parent = parent->parent()) parent->setExpanded(true);
  setCurrentItem(element);
  scrollToItem(element);
  return true;
}

QString ArbreDossiers::Chemin() const {
  const QTreeWidgetItem* element = currentItem();
  return element ? element->data(0, RoleChemin).toString() : QString();
}

QString ArbreDossiers::Lecteur() const {
  const QTreeWidgetItem* haut = topLevelItem(0);
  return haut ? haut->data(0, RoleChemin).toString().left(2) : QString();
}
