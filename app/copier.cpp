// Being written.
#include "app/copier.h"

#include <QTextStream>

int Copier(Etat&, const QStringList&) {
  QTextStream(stderr) << "Mot non disponible\n";
  return 2;
}
