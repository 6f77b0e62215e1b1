#pragma once
#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// What one run of the command gave.
struct ExecutionCli {
  int Code = -1;  // -1 when it did not end normally
  QByteArray Sortie;
  QString Erreurs;
};

// The command as a user runs it: in its program directory, with its arguments and what it
// is given on standard input; in the test's environment unless given another.
inline ExecutionCli LancerCli(const QString& programme, const QString& dossier, const QStringList& arguments,
                              const QByteArray& entree = {}, int delaiMs = 120000,
                              const QProcessEnvironment& environnement = QProcessEnvironment::systemEnvironment()) {
  QProcess processus;
  processus.setWorkingDirectory(dossier);
  processus.setProcessEnvironment(environnement);
  processus.start(programme, arguments);
  if (!processus.waitForStarted(delaiMs)) qFatal("%s did not start", qPrintable(programme));
  processus.write(entree);
  processus.closeWriteChannel();
  if (!processus.waitForFinished(delaiMs)) qFatal("%s did not finish", qPrintable(programme));
  ExecutionCli execution;
  execution.Code = processus.exitStatus() == QProcess::NormalExit ? processus.exitCode() : -1;
  execution.Sortie = processus.readAllStandardOutput();
  execution.Erreurs = QString::fromUtf8(processus.readAllStandardError());
  return execution;
}

// The test's environment for a user whose home is `maison`, with no program directory named
// by TUNEVAULT_DOSSIER and the XDG default for the per-user data.
inline QProcessEnvironment EnvironnementMaison(const QString& maison) {
  QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
  environnement.remove(QStringLiteral("TUNEVAULT_DOSSIER"));
  environnement.remove(QStringLiteral("XDG_DATA_HOME"));
  environnement.insert(QStringLiteral("HOME"), maison);
  return environnement;
}
