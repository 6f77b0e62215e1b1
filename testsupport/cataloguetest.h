#pragma once
#include <QList>
#include <QString>

#include "core/morceau.h"

// Writes these rows into the catalogue at this native path, creating it when missing.
void RemplirCatalogue(const QString& cheminNatif, const QList<Morceau>& morceaux);

// A row from plain texts, as fixtures write them.
struct LigneTest {
  const char* Titre;
  const char* Fichier;
  qint64 Taille;
  const char* CD;
  const char* Type;
};
QList<Morceau> Morceaux(std::initializer_list<LigneTest> lignes);
