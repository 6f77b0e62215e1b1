#pragma once
#include <QAbstractListModel>
#include <QCache>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <vector>

#include "core/requeteliste.h"

class BaseSqlite;
class Requete;

// The track list's data source over the current query. It never loads every row: the
// count comes first, then the rowids in query order, the first ones at once and the rest in
// short slices between window events; the displayed texts are read a page at a time, only
// for the rows that are shown. A row whose place is not known yet shows blank until it is.
class ModeleMorceaux : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit ModeleMorceaux(QObject* parent = nullptr);
  ~ModeleMorceaux() override;

  // Runs the query (throws ErreurSqlite); the model then holds its rows.
  void Definir(BaseSqlite& base, const RequeteListe& requete);
  // Holds no row and no open statement: before the catalogue is renamed or deleted under it,
  // since a rowid walk left open across such a change could repeat or skip rows. The query
  // kept is one that gives no row, so whatever walks it finds nothing.
  void Vider();
  qint64 Nombre() const { return nombre; }
  // The query the list shows and its catalogue (none before the first query): what the
  // actions on the whole list walk, in the list's order.
  const RequeteListe& RequeteCourante() const { return requete; }
  BaseSqlite* BaseCourante() const { return base; }
  bool ChargementTermine() const { return !curseur; }
  // The rowid of a row whose place is known.
  std::optional<qint64> Rowid(int ligne) const;
  // Waits (letting events run) until every rowid is known; for tests and benchmarks.
  void AttendreChargement();

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 signals:
  void ChargementFini();

 private:
  void ChargerTranche(int millisecondes);
  void TerminerChargement();
  const QStringList* Page(int numero) const;

  static constexpr int TaillePage = 128;
  BaseSqlite* base = nullptr;
  RequeteListe requete;
  qint64 nombre = 0;
  std::vector<qint64> rowids;
  std::unique_ptr<Requete> curseur;
  mutable std::unique_ptr<Requete> lecture;
  mutable QCache<int, QStringList> pages;
  QTimer tranches;
};
