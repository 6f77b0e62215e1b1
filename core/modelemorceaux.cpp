#include "core/modelemorceaux.h"

#include <QElapsedTimer>
#include <QHash>
#include <algorithm>
#include <limits>
#include <span>

#include "core/versiondonnees.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/erreursqlite.h"
#include "platform/sqlite/requete.h"

namespace {

// What the first slice may take before the list is first painted, and each later one.
constexpr int PremiereTrancheMs = 5;
constexpr int TrancheMs = 8;

// The displayed field of these rows, in their order, read by one statement: one read, not
// one a row, since each read begins with locks. A row gone since gives an empty text.
QStringList LireTextes(BaseSqlite& base, const RequeteListe& requete, std::span<const qint64> rowids) {
  QVariantList valeurs;
  valeurs.reserve(static_cast<qsizetype>(rowids.size()));
  for (const qint64 rowid : rowids) valeurs << rowid;
  const QString marques = QStringLiteral("?,").repeated(valeurs.size()).chopped(1);
  QHash<qint64, QString> lus;
  for (Requete lecture(base, QStringLiteral("SELECT rowid, %1 FROM Listdonnees WHERE rowid IN (%2)").arg(requete.ChampAffiche, marques),
                       valeurs);
       !lecture.Fin(); lecture.Suivant())
    lus.insert(lecture.Entier(0), lecture.Texte(1));
  QStringList textes;
  textes.reserve(valeurs.size());
  for (const qint64 rowid : rowids) textes << lus.value(rowid);
  return textes;
}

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
  Lancer(nouvelleBase, nouvelle, false);
}

void ModeleMorceaux::Relire(BaseSqlite& nouvelleBase, const RequeteListe& nouvelle) {
  Lancer(nouvelleBase, nouvelle, true);
}

ModeleMorceaux::Instruction ModeleMorceaux::Tranche(const RequeteListe& requete, const std::optional<Reprise>& reprise) {
  if (!reprise) return {requete.Selection(QStringLiteral("rowid")), requete.Valeurs};
  const QString rowid = QStringLiteral("?%1").arg(requete.Valeurs.size() + 1);
  const QString suite = requete.Suites(reprise->Nuls, static_cast<int>(requete.Valeurs.size()) + 1).value(reprise->Niveau);
  Instruction tranche{requete.Selection(QStringLiteral("rowid"), suite), requete.Valeurs};
  // The last statement after a null key names no row.
  if (suite.contains(rowid)) tranche.Valeurs << reprise->Rowid;
  return tranche;
}

void ModeleMorceaux::Lancer(BaseSqlite& nouvelleBase, const RequeteListe& nouvelle, bool surPlace) {
  // Counted and opened first, so a failing query leaves the list as it was.
  const qint64 versionLue = VersionDonnees(nouvelleBase);
  const qint64 compte = Requete(nouvelleBase, nouvelle.Compte(), nouvelle.Valeurs).Entier(0);
  const Instruction debut = Tranche(nouvelle, std::nullopt);
  Requete premiere(nouvelleBase, debut.Sql, debut.Valeurs);

  tranches.stop();
  if (surPlace) emit RelectureCommencee();
  else beginResetModel();
  base = &nouvelleBase;
  requete = nouvelle;
  reprise.reset();
  version = versionLue;
  places = 0;
  enCours = true;
  pages.clear();
  if (surPlace) {
    AjusterNombre(compte);
    // Their texts may have changed in place.
    if (nombre > 0) emit dataChanged(index(0), index(static_cast<int>(nombre) - 1), {Qt::DisplayRole});
  } else {
    rowids.clear();
    nombre = compte;
    endResetModel();
  }
  Avancer(&premiere, PremiereTrancheMs);
  if (enCours) tranches.start();
}

void ModeleMorceaux::Vider() {
  beginResetModel();
  tranches.stop();
  enCours = false;
  reprise.reset();
  requete = RequeteListe{};
  requete.Conditions = requete.ConditionsCompte = QStringLiteral("0");
  requete.ChampAffiche = QStringLiteral("Nom");
  nombre = 0;
  rowids.clear();
  places = 0;
  pages.clear();
  endResetModel();
}

void ModeleMorceaux::ChargerTranche(int millisecondes) {
  if (!enCours) return;
  try {
    if (VersionDonnees(*base) != version) {
      // Another program's change: the rows placed may not be the query's any more.
      Lancer(*base, requete, true);
      return;
    }
    Avancer(nullptr, millisecondes);
  } catch (const ErreurSqlite&) {
    // The walk cannot go on: the list holds the rows placed.
    rowids.resize(places);
    TerminerChargement();
  }
}

void ModeleMorceaux::Avancer(Requete* premiere, int millisecondes) {
  const qsizetype debut = places;
  premiereChangee = std::numeric_limits<qsizetype>::max();
  derniereChangee = -1;
  int lues = 0;
  bool assez = false, fin = false;
  while (!assez && !fin) {
    std::optional<Requete> suivante;
    if (!premiere) {
      const Instruction suite = Tranche(requete, reprise);
      suivante.emplace(*base, suite.Sql, suite.Valeurs);
    }
    Requete& tranche = premiere ? *premiere : *suivante;
    premiere = nullptr;
    // Timed from its first row: a statement that sorts pays for it once, then reads on.
    QElapsedTimer chrono;
    chrono.start();
    for (; !tranche.Fin(); tranche.Suivant()) {
      Placer(tranche.Entier(0));
      ++lues;
      if ((lignesParTranche > 0 && lues >= lignesParTranche) || ((lues & 255) == 0 && chrono.elapsed() >= millisecondes)) {
        Reprendre(tranche.Entier(0));
        assez = true;
        break;
      }
    }
    if (!assez) fin = !reprise || ++reprise->Niveau > requete.Cles.size();
  }

  const qsizetype visibles = std::min<qsizetype>(derniereChangee, nombre - 1);
  if (derniereChangee >= 0 && premiereChangee <= visibles) {
    for (qsizetype page = premiereChangee / TaillePage; page <= visibles / TaillePage; ++page) pages.remove(static_cast<int>(page));
    emit dataChanged(index(static_cast<int>(premiereChangee)), index(static_cast<int>(visibles)), {Qt::DisplayRole});
  }
  if (places > debut) emit LignesPlacees(static_cast<int>(debut), static_cast<int>(places) - 1);
  if (!fin) return;
  // The walk is over; it holds the query's rows only if nobody changed them meanwhile,
  // otherwise the next slice begins it again.
  if (VersionDonnees(*base) != version) {
    reprise.reset();
    return;
  }
  rowids.resize(places);
  TerminerChargement();
}

void ModeleMorceaux::Reprendre(qint64 rowid) {
  reprise = Reprise{rowid, {}, 0};
  // Asked of this one row only: a column more in the walk would slow every row.
  if (requete.Cles.isEmpty()) return;
  const Requete nuls(*base, QStringLiteral("SELECT %1 IS NULL FROM Listdonnees WHERE rowid = ?")
                                .arg(requete.Cles.join(QStringLiteral(" IS NULL, "))),
                     {rowid});
  for (int i = 0; i < requete.Cles.size(); ++i) reprise->Nuls << (nuls.Entier(i) != 0);
}

void ModeleMorceaux::Placer(qint64 rowid) {
  if (places < static_cast<qsizetype>(rowids.size())) {
    if (rowids[places] != rowid) {
      rowids[places] = rowid;
      premiereChangee = std::min(premiereChangee, places);
      derniereChangee = places;
    }
  } else {
    rowids.push_back(rowid);
    premiereChangee = std::min(premiereChangee, places);
    derniereChangee = places;
  }
  ++places;
}

void ModeleMorceaux::AjusterNombre(qint64 nouveau) {
  if (nouveau > nombre) {
    beginInsertRows({}, static_cast<int>(nombre), static_cast<int>(nouveau) - 1);
    nombre = nouveau;
    endInsertRows();
  } else if (nouveau < nombre) {
    beginRemoveRows({}, static_cast<int>(nouveau), static_cast<int>(nombre) - 1);
    nombre = nouveau;
    endRemoveRows();
  }
}

void ModeleMorceaux::TerminerChargement() {
  tranches.stop();
  enCours = false;
  reprise.reset();
  // The rows walked are the truth, whatever the count found before them.
  AjusterNombre(static_cast<qint64>(rowids.size()));
  emit ChargementFini();
}

bool ModeleMorceaux::AJour() const { return !enCours && (!base || VersionDonnees(*base) == version); }

void ModeleMorceaux::AttendreChargement() {
  while (enCours) ChargerTranche(1000);
}

qsizetype ModeleMorceaux::Connues() const { return std::min<qsizetype>(static_cast<qsizetype>(rowids.size()), nombre); }

std::optional<qint64> ModeleMorceaux::Rowid(int ligne) const {
  if (ligne < 0 || ligne >= Connues()) return std::nullopt;
  return rowids[ligne];
}

int ModeleMorceaux::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(nombre);
}

const QStringList* ModeleMorceaux::Page(int numero) const {
  const int debut = numero * TaillePage;
  const int fin = static_cast<int>(std::min<qsizetype>(debut + TaillePage, Connues()));
  QStringList* page = pages.object(numero);
  // A page read while its rows were still being placed is read again once they are known.
  if (page && page->size() >= fin - debut) return page;
  auto textes = std::make_unique<QStringList>();
  if (fin > debut) *textes = LireTextes(*base, requete, std::span(rowids).subspan(debut, fin - debut));
  page = textes.get();
  pages.insert(numero, textes.release());
  return page;
}

QString ModeleMorceaux::Texte(int ligne) const {
  if (ligne < 0 || ligne >= Connues()) return {};
  const QStringList* page = Page(ligne / TaillePage);
  return page->value(ligne % TaillePage);
}

QVariant ModeleMorceaux::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= Connues()) return {};
  try {
    return Texte(index.row());
  } catch (...) {
    return {};
  }
}
