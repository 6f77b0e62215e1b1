/*
 * Ends a word's output: the buffer is flushed first, and that result alone chooses between a
 * silent 0 and a message on stderr with 1.
 */
#include "app/sortiestandard.h"

#include <QTextStream>

int FinirSortie(SortieStandard& sortie, const QString& fait) {
  if (sortie.Vider()) return 0;
  QTextStream erreurs(stderr);
  if (fait.isEmpty()) erreurs << QStringLiteral("Écriture impossible sur la sortie standard\n");
  else erreurs << fait << QStringLiteral(", mais écriture impossible sur la sortie standard\n");
  return 1;
}

int EcrireNombre(qint64 nombre, const QString& fait) {
  SortieStandard sortie;
  sortie.Ecrire(QByteArray::number(nombre) + '\n');
  return FinirSortie(sortie, fait);
}
