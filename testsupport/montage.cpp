/*
 * Mounts a tmpfs for a test by running the system's mount command, remounts it read-only on
 * request, and detaches it on destruction if the first mount succeeded.
 */
#include "testsupport/montage.h"

#include <QProcess>
#include <unistd.h>

namespace {

bool Executer(const QStringList& arguments) {
  QProcess processus;
  processus.start(QStringLiteral("mount"), arguments);
  return processus.waitForFinished(10000) && processus.exitStatus() == QProcess::NormalExit &&
         processus.exitCode() == 0;
}

}  // namespace

MontageTmpfs::MontageTmpfs(const QString& dossier, const QString& taille) : dossier(dossier) {
  // Without root the && stops here and mount is not run at all.
  monte = geteuid() == 0 && Executer({"-t", "tmpfs", "-o", "size=" + taille, "none", dossier});
}

MontageTmpfs::~MontageTmpfs() {
  // With -l the folder is detached at once, even while a file on it is still open.
  if (monte) QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), dossier});
}

bool MontageTmpfs::LectureSeule() { return monte && Executer({"-o", "remount,ro", dossier}); }
