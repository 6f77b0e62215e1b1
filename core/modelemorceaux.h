#pragma once
#include <QAbstractListModel>
#include <QCache>
#include <QList>
#include <QStringList>
#include <QTimer>
#include <optional>
#include <vector>

#include "core/requeteliste.h"

class BaseSqlite;
class Requete;

// The track list's data source over the current query. It never loads every row: the
// count comes first, then the rowids in query order, the first ones at once and the rest in
// short slices between window events; the displayed texts are read a page at a time, only
// for the rows that are shown. A row whose place is not known yet shows blank until it is.
// No statement outlives the moment it serves: each slice is a statement of its own that
// resumes after the last row placed, and each page is read by one that ends with it, so the
// list never holds the catalogue at an old state while other programs change it. A walk
// during which another program changed the catalogue begins again.
class ModeleMorceaux : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit ModeleMorceaux(QObject* parent = nullptr);
  ~ModeleMorceaux() override;

  // Runs the query (throws ErreurSqlite); the model then holds its rows.
  void Definir(BaseSqlite& base, const RequeteListe& requete);
  // Reads the list again, its query perhaps changed with the catalogue (throws ErreurSqlite):
  // each row keeps its place and its track until the walk gives that place its row anew, so
  // a view keeps its scroll and its current row, and only the rows that changed are shown
  // again.
  void Relire(BaseSqlite& base, const RequeteListe& requete);
  // Holds no row and walks nothing: before this connection renames or deletes rows under it,
  // a change its walk would not see (only other programs' changes make it begin again). The
  // query kept is one that gives no row, so whatever walks it finds nothing.
  void Vider();
  qint64 Nombre() const { return nombre; }
  // The query the list shows and its catalogue (none before the first query): what the
  // actions on the whole list walk, in the list's order.
  const RequeteListe& RequeteCourante() const { return requete; }
  BaseSqlite* BaseCourante() const { return base; }
  bool ChargementTermine() const { return !enCours; }
  // Every row is placed and no other program changed the catalogue since the walk began:
  // the query gives exactly the rows of the list. Throws ErreurSqlite.
  bool AJour() const;
  // The rowid of a row whose place is known.
  std::optional<qint64> Rowid(int ligne) const;
  // The text a row shows: blank while its place is not known. Throws ErreurSqlite.
  QString Texte(int ligne) const;
  // Places every row now: before an export, and for tests and benchmarks.
  void AttendreChargement();
  // At most this many rows a slice (0: as many as its time allows), so that a test can put
  // slice borders among rows of equal keys.
  void ChoisirLignesParTranche(int lignes) { lignesParTranche = lignes; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 signals:
  // The rows are about to be read again in place, by Relire or by a walk begun again.
  void RelectureCommencee();
  // The walk gave these rows their places.
  void LignesPlacees(int premiere, int derniere);
  void ChargementFini();

 private:
  // The last row placed: the next slice resumes after it, through the statements of
  // RequeteListe::Suites from this one on.
  struct Reprise {
    qint64 Rowid = 0;
    QList<bool> Nuls;  // which of the order's keys it has null
    qsizetype Niveau = 0;
  };
  void Lancer(BaseSqlite& nouvelleBase, const RequeteListe& nouvelle, bool surPlace);
  struct Instruction {
    QString Sql;
    QVariantList Valeurs;
  };
  // The statement of a slice: the whole query, or the rows after the last one placed.
  static Instruction Tranche(const RequeteListe& requete, const std::optional<Reprise>& reprise);
  void ChargerTranche(int millisecondes);
  // Places rows for about this long, statement after statement; `premiere`, when given, is
  // the walk's first statement, already open.
  void Avancer(Requete* premiere, int millisecondes);
  void Reprendre(qint64 rowid);
  void Placer(qint64 rowid);
  void AjusterNombre(qint64 nouveau);
  void TerminerChargement();
  const QStringList* Page(int numero) const;
  qsizetype Connues() const;

  static constexpr int TaillePage = 128;
  BaseSqlite* base = nullptr;
  RequeteListe requete;
  qint64 nombre = 0;
  // The data version the walk began at: a change beside it makes the walk begin again.
  qint64 version = 0;
  // The rows placed by this walk, then those of the walk before it (Relire) still shown.
  std::vector<qint64> rowids;
  qsizetype places = 0;
  std::optional<Reprise> reprise;
  bool enCours = false;
  int lignesParTranche = 0;
  // The rows of this slice whose track changed: they are read and shown again.
  qsizetype premiereChangee = 0, derniereChangee = -1;
  mutable QCache<int, QStringList> pages;
  QTimer tranches;
};
