#pragma once
#include <QHash>
#include <QString>
#include <QStringView>

#include "core/tableformats.h"

// The known extensions, for the walk, the cataloguing and the analysis of a new CD. An
// extension holds no dot, so a path can end with "." and at most one of them: the text after
// its last dot. A walk looks up every file it meets, so a short ASCII extension is looked up
// without allocating; const calls may come from several threads at once.
class ExtensionsConnues {
 public:
  explicit ExtensionsConnues(const TableFormats& formats);
  // The extension of the table the path ends with (upper case), or empty.
  QString Type(QStringView chemin) const;
  // Its index in the table (the highest when the table holds it twice), or -1: where its
  // selections are.
  int Index(QStringView chemin) const;

 private:
  struct Connue {
    QString Extension;  // upper case
    int Index;
  };
  // The entry of the extension the path ends with, or null.
  const Connue* Chercher(QStringView chemin) const;

  QHash<QString, Connue> connues;
};
