#pragma once
#include <QProcess>
#include <QString>

// Starts `proprietaire`, a program of its own that holds the advisory lock (flock) of the
// file at `chemin` until it is killed, as a running owner of the file does; true once held.
inline bool TenirVerrou(QProcess& proprietaire, const QString& chemin) {
  proprietaire.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import fcntl, sys\nf = open(sys.argv[1])\nfcntl.flock(f, fcntl.LOCK_EX)\n"
                                     "print('pret', flush=True)\nsys.stdin.read()\n"),
                      chemin});
  return proprietaire.waitForReadyRead(10000);
}
