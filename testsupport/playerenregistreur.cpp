/*
 * Writes an executable shell script that stands for a player, then reads back what its runs
 * recorded. Each run leaves one file in a folder beside the script, named after its shell's
 * process id, so that runs side by side write to different files. Appels reads that folder afresh
 * at each call.
 */
#include "testsupport/playerenregistreur.h"

#include <QDir>
#include <QFile>

PlayerEnregistreur::PlayerEnregistreur(const QString& dossier) {
  const QString dossierPlayer = QDir(dossier).filePath(QStringLiteral("lecteur audio"));
  appels = QDir(dossierPlayer).filePath(QStringLiteral("appels"));
  QDir().mkpath(appels);
  chemin = QDir(dossierPlayer).filePath(QStringLiteral("player enregistreur.sh"));
  QFile script(chemin);
  if (!script.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(chemin));
  // Each field ends with a NUL byte, which no argument can hold; the record appears whole,
  // by a rename, once written.
  script.write(
      "#!/bin/sh\n"
      "f=\"$(dirname \"$0\")/appels/$$\"\n"
      "{ printf '%s\\0' \"$PWD\"; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; } > \"$f.part\"\n"
      "mv \"$f.part\" \"$f\"\n");
  script.close();
  QFile::setPermissions(chemin, QFile::permissions(chemin) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
}

QList<QStringList> PlayerEnregistreur::Appels() const {
  QList<QStringList> lus;
  for (const QString& nom : QDir(appels).entryList(QDir::Files)) {
    // A record still being written; it counts once the script has renamed it.
    if (nom.endsWith(QLatin1String(".part"))) continue;
    QFile fichier(QDir(appels).filePath(nom));
    if (!fichier.open(QIODevice::ReadOnly)) continue;
    QByteArray contenu = fichier.readAll();
    // Drops the last field's terminator, or split would add an empty field: "/d", NUL, "a", NUL
    // gives "/d" and "a". An empty last argument is still kept.
    if (contenu.endsWith('\0')) contenu.chop(1);
    QStringList champs;
    for (const QByteArray& champ : contenu.split('\0')) champs << QString::fromUtf8(champ);
    lus << champs;
  }
  return lus;
}
