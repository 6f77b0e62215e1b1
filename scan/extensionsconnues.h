#pragma once
#include <QHash>
#include <QString>

#include "settings/tableformats.h"

// The known extensions, for the walk, the cataloguing and the analysis of a new CD. An
// extension holds no dot, so a path can end with "." and at most one of them: the text after
// its last dot.
class ExtensionsConnues {
 public:
  explicit ExtensionsConnues(const TableFormats& formats);
  // The extension of the table the path ends with (upper case), or empty.
  QString Type(const QString& chemin) const;
  // Its index in the table (the highest when the table holds it twice), or -1: where its
  // selections are.
  int Index(const QString& chemin) const;

 private:
  QString Extension(const QString& chemin) const;
  QHash<QString, int> indexes;
};
