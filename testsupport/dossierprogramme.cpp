/*
 * Lays out a temporary program folder for a test and reads back what is on disk. The class appends
 * relative paths to Chemin(), while the free functions take full native paths. Files are written
 * through EcrireFichier, which makes the parent folders first. LecteurDansDossier makes a drive's
 * folder but only returns its line: the line must be passed to EcrireLecteurs to reach the drives
 * file.
 */
#include "testsupport/dossierprogramme.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

DossierProgramme::DossierProgramme() { dossier.setAutoRemove(true); }

QString DossierProgramme::Chemin() const { return dossier.path() + QLatin1Char('/'); }

QString DossierProgramme::CreerDossier(const QString& relatif) const {
  const QString chemin = Chemin() + relatif;
  QDir().mkpath(chemin);
  return chemin;
}

void EcrireFichier(const QString& chemin, const QByteArray& contenu) {
  QDir().mkpath(QFileInfo(chemin).absolutePath());
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(chemin));
  fichier.write(contenu);
}

QByteArray Contenu(const QString& chemin) {
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::ReadOnly)) return {};
  return fichier.readAll();
}

QByteArray Empreinte(const QString& chemin) {
  // A file that cannot be read hashes as zero bytes, the same as an empty file.
  return QCryptographicHash::hash(Contenu(chemin), QCryptographicHash::Sha256);
}

QString DossierProgramme::CreerFichier(const QString& relatif, const QByteArray& contenu) const {
  const QString chemin = Chemin() + relatif;
  EcrireFichier(chemin, contenu);
  return chemin;
}

void DossierProgramme::EcrireLecteurs(const QStringList& lignes) const {
  // The last line ends with a newline too; an empty list gives a file holding a single newline.
  CreerFichier(QStringLiteral("Tunevault.drives"), (lignes.join(QStringLiteral("\n")) + QLatin1Char('\n')).toUtf8());
}

QString DossierProgramme::LecteurDansDossier(QChar lettre, const QString& type) const {
  const QString dossierLecteur = CreerDossier(QStringLiteral("lecteur_") + lettre);
  // Type and folder are filled in by one arg call, so a "%" followed by a digit in either is not
  // taken for a placeholder.
  return QStringLiteral("%1: %2 %3").arg(lettre).arg(type, dossierLecteur);
}

QStringList Arborescence(const QString& dossier) {
  QStringList entrees;
  QDirIterator it(dossier, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) entrees << QDir(dossier).relativeFilePath(it.next());
  entrees.sort();
  return entrees;
}
