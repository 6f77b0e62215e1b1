#include "scan/extensionsconnues.h"

ExtensionsConnues::ExtensionsConnues(const TableFormats& formats) {
  for (int i = 0; i <= formats.DernierFormat; ++i) extensions.insert(formats.ExtFormat[i].toUpper());
}

QString ExtensionsConnues::Type(const QString& chemin) const {
  const qsizetype point = chemin.lastIndexOf(QLatin1Char('.'));
  if (point < 0) return {};
  const QString extension = chemin.mid(point + 1).toUpper();
  return extensions.contains(extension) ? extension : QString();
}
