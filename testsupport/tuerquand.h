#pragma once
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <functional>

// Kills the process once `moment` holds, looked at every 200 µs for a minute at the most.
// False when the process had ended first, or did not die of the kill.
inline bool TuerQuand(QProcess& processus, const std::function<bool()>& moment) {
  QElapsedTimer attente;
  attente.start();
  while (!moment() && processus.state() == QProcess::Running && attente.elapsed() < 60000) QThread::usleep(200);
  if (processus.state() != QProcess::Running) return false;
  processus.kill();
  return processus.waitForFinished(10000) && processus.exitStatus() == QProcess::CrashExit;
}
