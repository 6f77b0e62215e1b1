#pragma once
#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <thread>

#include "core/requeteliste.h"

class BaseSqlite;

// What the durations of a list's rows come to.
struct TotalDurees {
  qint64 Nombre = 0;     // rows of the list
  qint64 Inconnues = 0;  // rows whose duration the side table does not hold
  qint64 TotalMs = 0;    // the others' durations together
};

// The total of the rows the query gives, in one statement: its rows joined to the side table
// by CD name and path compared byte for byte; every duration unknown when the catalogue has
// no side table. `abandon`, once true, interrupts the statement (ErreurSqlite,
// SQLITE_INTERRUPT). Throws ErreurSqlite.
TotalDurees SommerDurees(BaseSqlite& base, const RequeteListe& requete, const std::atomic<bool>* abandon = nullptr);

// Computes a list's total on a thread of its own, over a read-only connection of its own, so
// that a million rows never hold the window: one total at a time, a new one abandoning the
// one under way. Its signals come on the thread that owns it.
class CalculDureeTotale : public QObject {
  Q_OBJECT
 public:
  explicit CalculDureeTotale(QObject* parent = nullptr);
  ~CalculDureeTotale() override;

  // The total of the query's rows in the catalogue at this native path.
  void Lancer(const QString& cheminNatif, const RequeteListe& requete);
  // Nothing is computed any more, and no signal comes for what was.
  void Abandonner();
  bool EnCours() const { return enCours; }

 signals:
  void Calcule(const TotalDurees& total);
  // The catalogue could not be read (locked, damaged, gone).
  void Echoue();

 private:
  std::thread fil;
  std::shared_ptr<std::atomic<bool>> abandon;
  quint64 generation = 0;
  bool enCours = false;
};
