#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "core/morceau.h"

// Writes these rows into the catalogue at this native path, creating it when missing.
void RemplirCatalogue(const QString& cheminNatif, const QList<Morceau>& morceaux);

class BaseSqlite;
// Every field of the rows of one CD (of every CD when `cd` is null), one line a row
// ("Nom | Fichier | Taille | ..."), sorted: what a test compares before and after a change.
QStringList LignesCatalogue(BaseSqlite& base, const QString& cd = {});
// The same for the catalogue file at this native path, opened for the call only.
QStringList LignesCatalogueFichier(const QString& cheminNatif);

// A row from plain texts, as fixtures write them.
struct LigneTest {
  const char* Titre;
  const char* Fichier;
  qint64 Taille;
  const char* CD;
  const char* Type;
};
QList<Morceau> Morceaux(std::initializer_list<LigneTest> lignes);
