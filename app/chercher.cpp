// Being written.
#include "app/chercher.h"

#include <QTextStream>

int Chercher(Etat&, const QStringList&) {
  QTextStream(stderr) << "Mot non disponible\n";
  return 2;
}
