#pragma once
#include <QSet>
#include <QString>

#include "settings/tableformats.h"

// The known extensions, for the walk and the cataloguing. An extension holds no dot, so a
// path can end with "." and at most one of them: the text after its last dot.
class ExtensionsConnues {
 public:
  explicit ExtensionsConnues(const TableFormats& formats);
  // The extension of the table the path ends with (upper case), or empty.
  QString Type(const QString& chemin) const;

 private:
  QSet<QString> extensions;
};
