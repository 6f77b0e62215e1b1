#pragma once
#include <QChar>
#include <QList>
#include <QString>

// The letter a file system got, so it gets it again when mounted anew. Keyed by its UUID,
// else its label, else its source: "E: uuid 1234-ABCD", "F: label MUSIQUE",
// "G: source serveur:/musique" a line of "Tunevault.lettres".
struct Souvenir {
  QChar Lettre;
  QString Cle;
};

// A letter given twice keeps its first line; a missing file remembers nothing.
QList<Souvenir> LireLettres(const QString& chemin);
void EcrireLettres(const QString& chemin, QList<Souvenir> souvenirs);
