#pragma once
#include <QString>
#include <QVariantList>

#include "settings/tableformats.h"

// What the track list is asked to show: the choices of the main window.
struct ChoixListe {
  int LigneCD = -1;          // row of the list of CD names: -1 none, 0 the whole catalogue
  QString NomCD;             // the CD name of that row when it is 1 or more
  QString Recherche;         // the search text as typed
  int Tri = 1;               // 1 title, 2 path, 3 size, 0 no order
  bool Chemin = false;       // Check1: show the path
  bool NomDuCD = false;      // Check3: show the CD name behind it
};

// One track list query: its conditions, values and order, and the field the list shows.
// Texts go to the engine as bound values only.
struct RequeteListe {
  QString Conditions;        // what follows WHERE, "+Type" so the order's index can serve
  QString ConditionsCompte;  // the same conditions for counting, free to use the Type index
  QVariantList Valeurs;
  QString Ordre;             // "ORDER BY ..." or empty
  QString ChampAffiche;      // Nom, Fichier, NomCompil or FichierCompil

  QString Selection(const QString& champs) const;  // SELECT champs FROM Listdonnees WHERE ... ORDER BY ...
  QString Compte() const;                          // SELECT COUNT(*) ...
};

// The query of the choices (the list of CD names has a row chosen). With no format selected
// it asks for the rows of type "X": none, unless a row of that type exists.
RequeteListe ConstruireRequeteListe(const ChoixListe& choix, const TableFormats& formats);

// " 1 morceau.", " 2 morceaux.", "Aucun morceau.".
QString TexteCompteur(qint64 nombre);
inline const QString AucunMorceau = QStringLiteral("Aucun morceau.");
