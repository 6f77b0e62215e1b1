#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

#include "core/tableformats.h"

// What the track list is asked to show: the choices of the main window.
struct ChoixListe {
  int LigneCD = -1;          // row of the list of CD names: -1 none, 0 the whole catalogue
  QString NomCD;             // the CD name of that row when it is 1 or more
  QString Recherche;         // the search text as typed
  int Tri = 1;               // 1 title, 2 path, 3 size, 0 no order
  bool Chemin = false;       // Check1: show the path
  bool NomDuCD = false;      // Check3: show the CD name behind it
  // Every row is read at once (the lister word), not a screen at a time: a search then sorts
  // what it finds, cheaper than walking the order's index with a table lookup a row.
  bool LectureEntiere = false;
};

// One track list query: its conditions, values and order, and the field the list shows.
// Texts go to the engine as bound values only.
struct RequeteListe {
  QString Conditions;        // what follows WHERE (none: every row), "+Type" so the order's index can serve
  QString ConditionsCompte;  // the same conditions for counting, free to use the Type index
  QVariantList Valeurs;
  QString Ordre;             // "ORDER BY ..." or empty
  // The columns the order sorts by before the rowid, which makes it total: the sort column
  // and Type, as its index holds them; none when the rows come in rowid order.
  QStringList Cles;
  QString ChampAffiche;      // Nom, Fichier, NomCompil or FichierCompil

  // SELECT champs FROM Listdonnees [jointure] WHERE ... [AND suite] ORDER BY ...; a joined
  // table must name no column the conditions and order name.
  QString Selection(const QString& champs, const QString& suite = {}, const QString& jointure = {}) const;
  QString Compte() const;  // SELECT COUNT(*) ...
  // The conditions of the rows that come after one row in the order, that row's rowid bound
  // to parameter ?`parametre` and `nuls` telling which of its Cles are null: its equals on
  // every key with a greater rowid, then on every key but the last with a greater last key,
  // and so on up to a greater first key. Walked one after another they give every later row
  // in order, each a plain seek of the order's index that tests no row it gives; a walk
  // resumes with them in statements of its own. The keys are the row's own, read by the
  // engine, so a value keeps its exact type.
  QStringList Suites(const QList<bool>& nuls, int parametre) const;
};

// The query of the choices (the list of CD names has a row chosen). With no format selected
// it asks for no row at all. `typesPresents`,
// when known, are the catalogue's types (LireTypesPresents): when each of them is selected no
// row can fail the format filter, and it is left out.
RequeteListe ConstruireRequeteListe(const ChoixListe& choix, const TableFormats& formats,
                                    const std::optional<QStringList>& typesPresents = std::nullopt);

class BaseSqlite;
// The catalogue's distinct types (one for all letter cases of a type), found by seeks on
// the Type index; a null string stands for rows of no type or of a type that is not text.
// Stops after `maximum` + 1 types: beyond the number selected, one is surely not selected.
QStringList LireTypesPresents(BaseSqlite& base, qsizetype maximum);
// The query of the choices with the catalogue's types read first: what the list and the
// lister word run.
RequeteListe RequeteListeCatalogue(BaseSqlite& base, const ChoixListe& choix, const TableFormats& formats);

// " 1 morceau.", " 2 morceaux.", "Aucun morceau.".
QString TexteCompteur(qint64 nombre);
inline const QString AucunMorceau = QStringLiteral("Aucun morceau.");
