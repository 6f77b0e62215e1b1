#include "scan/extensionsconnues.h"

ExtensionsConnues::ExtensionsConnues(const TableFormats& formats) {
  for (int i = 0; i <= formats.DernierFormat; ++i) indexes.insert(formats.ExtFormat[i].toUpper(), i);
}

QString ExtensionsConnues::Extension(const QString& chemin) const {
  const qsizetype point = chemin.lastIndexOf(QLatin1Char('.'));
  if (point < 0) return {};
  return chemin.mid(point + 1).toUpper();
}

QString ExtensionsConnues::Type(const QString& chemin) const {
  const QString extension = Extension(chemin);
  return indexes.contains(extension) ? extension : QString();
}

int ExtensionsConnues::Index(const QString& chemin) const {
  return indexes.value(Extension(chemin), -1);
}
