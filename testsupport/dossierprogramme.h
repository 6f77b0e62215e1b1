#pragma once
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A temporary program directory for one test, with helpers to lay drives and files in it.
class DossierProgramme {
 public:
  DossierProgramme();

  // Native path of the directory, ending with "/" (what the program holds in CheminAppli).
  QString Chemin() const;
  QString Fichier(const QString& nom) const { return Chemin() + nom; }

  // Makes a sub-folder of the directory (parents included) and returns its native path.
  QString CreerDossier(const QString& relatif) const;
  // Writes a file (parents included) and returns its native path.
  QString CreerFichier(const QString& relatif, const QByteArray& contenu = {}) const;

  // Writes "Tunevault.drives"; each line is "<letter>: <type> <native folder>".
  void EcrireLecteurs(const QStringList& lignes) const;
  // A drive line mapping a letter to a new sub-folder named after it; returns the line.
  QString LecteurDansDossier(QChar lettre, const QString& type) const;

 private:
  QTemporaryDir dossier;
};

// Writes a file at a native path, its folders included.
void EcrireFichier(const QString& chemin, const QByteArray& contenu = {});
// The bytes of a file; none when it cannot be read.
QByteArray Contenu(const QString& chemin);
// The SHA-256 of a file's bytes: what a test compares to show a file was left alone.
QByteArray Empreinte(const QString& chemin);
// Every entry below a native folder (hidden ones too), as relative paths, sorted.
QStringList Arborescence(const QString& dossier);
