#pragma once
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <sys/types.h>
#include <unistd.h>

#include "testsupport/lancercli.h"

// The command run by a user other than the one running the tests, with no group of theirs.
// Only root can take another user's identity: where this is false, such a test skips.
inline bool AutreUtilisateurPossible() {
  return geteuid() == 0 && !QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty();
}

inline ExecutionCli LancerCliEnTantQue(uid_t utilisateur, const QString& programme, const QString& dossier,
                                       const QStringList& arguments) {
  const QString id = QString::number(utilisateur);
  return LancerCli(QStringLiteral("setpriv"), dossier,
                   QStringList{"--reuid=" + id, "--regid=" + id, QStringLiteral("--clear-groups"), programme} + arguments);
}

// Gives a folder and everything in it to a user (and a group of the same number).
inline bool DonnerA(uid_t utilisateur, const QString& chemin) {
  const QString id = QString::number(utilisateur);
  return QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), id + ":" + id, chemin}) == 0;
}
