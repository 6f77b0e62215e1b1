#pragma once
#include <QDir>
#include <QList>
#include <QStringList>
#include <QTest>
#include <algorithm>

#include "testsupport/playerenregistreur.h"

// The runs of the player once there are `nombre` of them (a detached player may still be
// starting), each without its working directory, sorted: detached players run side by side.
// With `dossierTravail`, a run made elsewhere is reported.
inline QList<QStringList> AppelsAttendus(const PlayerEnregistreur& player, int nombre,
                                         const QString& dossierTravail = {}) {
  [&] { QTRY_COMPARE(player.NombreAppels(), nombre); }();
  QList<QStringList> appels;
  for (const QStringList& appel : player.Appels()) {
    if (!dossierTravail.isEmpty() && QDir(appel.value(0)) != QDir(dossierTravail))
      qWarning("run in %s", qPrintable(appel.value(0)));
    appels << appel.mid(1);
  }
  std::sort(appels.begin(), appels.end());
  return appels;
}
