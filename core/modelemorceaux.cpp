/*
 * Feeds a list view from a query in stages. Definir takes the row count, so the view has its full
 * length at once, then a cursor collects the rowids in slices driven by a timer. data maps a row
 * to a page, and Page reads that page's texts by rowid and caches them. curseur doubles as the
 * loading flag: it is set while the walk goes on, and TerminerChargement resets it and corrects
 * the row count.
 */
#include "core/modelemorceaux.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/requete.h"

namespace {
// What the first slice may take before the list is first painted, and each later one.
constexpr int PremiereTrancheMs = 5;
constexpr int TrancheMs = 8;
}  // namespace

ModeleMorceaux::ModeleMorceaux(QObject* parent) : QAbstractListModel(parent), pages(256) {
  setObjectName(QStringLiteral("Data1"));
  // A zero interval fires once the pending window events are handled, so the slices give way to
  // painting and input.
  tranches.setInterval(0);
  connect(&tranches, &QTimer::timeout, this, [this] { ChargerTranche(TrancheMs); });
}

// Defined here, where Requete is a complete type, as the unique_ptr members need to delete it.
ModeleMorceaux::~ModeleMorceaux() = default;

void ModeleMorceaux::Definir(BaseSqlite& nouvelleBase, const RequeteListe& nouvelle) {
  // Counted first, so a failing query leaves the list as it was.
  Requete compte(nouvelleBase, nouvelle.Compte(), nouvelle.Valeurs);
  auto nouveauCurseur = std::make_unique<Requete>(nouvelleBase, nouvelle.Selection(QStringLiteral("rowid")), nouvelle.Valeurs);
  auto nouvelleLecture = std::make_unique<Requete>(
      nouvelleBase, QStringLiteral("SELECT %1 FROM Listdonnees WHERE rowid = ?").arg(nouvelle.ChampAffiche), QVariantList{0});

  beginResetModel();
  tranches.stop();
  base = &nouvelleBase;
  requete = nouvelle;
  nombre = compte.Entier(0);
  rowids.clear();
  pages.clear();
  curseur = std::move(nouveauCurseur);
  lecture = std::move(nouvelleLecture);
  endResetModel();
  ChargerTranche(PremiereTrancheMs);
  // A short list is finished by the first slice, which has already reset curseur.
  if (curseur) tranches.start();
}

void ModeleMorceaux::Vider() {
  beginResetModel();
  tranches.stop();
  curseur.reset();
  lecture.reset();
  requete = RequeteListe{};
  requete.Conditions = requete.ConditionsCompte = QStringLiteral("0");
  requete.ChampAffiche = QStringLiteral("Nom");
  nombre = 0;
  rowids.clear();
  pages.clear();
  endResetModel();
}

void ModeleMorceaux::ChargerTranche(int millisecondes) {
  if (!curseur) return;
  const auto avant = static_cast<int>(rowids.size());
  QElapsedTimer chrono;
  chrono.start();
  while (!curseur->Fin()) {
    rowids.push_back(curseur->Entier(0));
    curseur->Suivant();
    // The clock is read only when the total reaches a multiple of 256, so a slice may run slightly
    // past its limit.
    if ((rowids.size() & 255) == 0 && chrono.elapsed() >= millisecondes) break;
  }
  const auto apres = static_cast<int>(rowids.size());
  // Rows past the announced count do not exist for the view yet, so the range stops at nombre - 1.
  if (apres > avant && avant < nombre)
    emit dataChanged(index(avant), index(static_cast<int>(std::min<qint64>(apres, nombre)) - 1), {Qt::DisplayRole});
  if (curseur->Fin()) TerminerChargement();
}

void ModeleMorceaux::TerminerChargement() {
  tranches.stop();
  curseur.reset();
  // A change committed between the count and the walk: the rows walked are the truth.
  const auto lus = static_cast<qint64>(rowids.size());
  // With 1000 rows counted and 1002 walked, rows 1000 to 1001 are inserted; with 998 walked, rows
  // 998 to 999 are removed.
  if (lus > nombre) {
    beginInsertRows({}, static_cast<int>(nombre), static_cast<int>(lus) - 1);
    nombre = lus;
    endInsertRows();
  } else if (lus < nombre) {
    beginRemoveRows({}, static_cast<int>(lus), static_cast<int>(nombre) - 1);
    nombre = lus;
    endRemoveRows();
  }
  emit ChargementFini();
}

void ModeleMorceaux::AttendreChargement() {
  while (curseur) ChargerTranche(1000);
}

std::optional<qint64> ModeleMorceaux::Rowid(int ligne) const {
  if (ligne < 0 || ligne >= static_cast<int>(rowids.size())) return std::nullopt;
  return rowids[ligne];
}

int ModeleMorceaux::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(nombre);
}

const QStringList* ModeleMorceaux::Page(int numero) const {
  const int debut = numero * TaillePage;
  const int fin = std::min(debut + TaillePage, static_cast<int>(rowids.size()));
  QStringList* page = pages.object(numero);
  // A page read while its rows were still being placed is read again once they are known.
  if (page && page->size() >= fin - debut) return page;
  auto textes = std::make_unique<QStringList>();
  textes->reserve(fin - debut);
  for (int ligne = debut; ligne < fin; ++ligne) {
    lecture->Relancer({rowids[ligne]});
    // A row deleted since the walk still takes a blank entry, which keeps the following texts at
    // their ranks.
    textes->append(lecture->Fin() ? QString() : lecture->Texte(0));
  }
  page = textes.get();
  // The cache owns the page from here and may drop it on a later insert, so callers use the
  // pointer at once and never keep it.
  pages.insert(numero, textes.release());
  return page;
}

QVariant ModeleMorceaux::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= static_cast<int>(rowids.size())) return {};
  // The view calls this while painting, and Qt does not support exceptions crossing its event
  // handling: a failed read shows blank.
  try {
    const QStringList* page = Page(index.row() / TaillePage);
    const int rang = index.row() % TaillePage;
    return rang < page->size() ? page->at(rang) : QString();
  } catch (...) {
    return {};
  }
}
