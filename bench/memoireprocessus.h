#pragma once
#include <QByteArray>
#include <QFile>

// The memory the benchmarks measure, as Linux gives it for this process.

// A field of /proc/self/status in kB ("VmRSS:", "VmHWM:"), or -1.
inline qint64 StatutKo(const char* champ) {
  QFile statut("/proc/self/status");
  statut.open(QIODevice::ReadOnly);
  for (const QByteArray& ligne : statut.readAll().split('\n'))
    if (ligne.startsWith(champ)) return ligne.mid(qstrlen(champ)).trimmed().split(' ').value(0).toLongLong();
  return -1;
}

// The peak resident size starts again from the current one (clear_refs 5), so that a peak
// read next is the run's own.
inline void RemettrePic() {
  QFile effacer("/proc/self/clear_refs");
  if (effacer.open(QIODevice::WriteOnly)) effacer.write("5");
}
