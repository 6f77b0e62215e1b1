#pragma once
#include <QString>
#include <QStringList>

// A file held by an advisory lock (flock) for as long as this object holds it: a later program
// tells a file left by a program that is gone (killed) from one still in use by trying the
// lock, never by the name, since process numbers are reused. One holder per file and process.
class FichierVerrouille {
 public:
  FichierVerrouille() = default;
  ~FichierVerrouille() { Lacher(); }
  FichierVerrouille(const FichierVerrouille&) = delete;
  FichierVerrouille& operator=(const FichierVerrouille&) = delete;

  // Opens `chemin`, created empty when missing, and holds its lock; false when it cannot be
  // opened. Held already, it is kept.
  bool Prendre(const QString& chemin);
  // Creates a new file named `prefixe` followed by six free characters (mode 0600) and holds
  // its lock; its path, or empty with the system's `erreur`.
  QString CreerUnique(const QString& prefixe, int& erreur);
  // True while the lock is held on the file that still bears the name taken.
  bool Tenu() const;
  const QString& Chemin() const { return chemin; }
  void Lacher();

  // Deletes `chemin`, and the files named `chemin` + each of `suffixes`, when no program holds
  // its lock; false when it is kept (held, missing, or not to be opened or deleted).
  static bool EffacerSiAbandonne(const QString& chemin, const QStringList& suffixes = {});

 private:
  // Locks `ouvert` (open on `nom`), waiting for a program that is deleting a left file;
  // false, with `ouvert` closed, when the name no longer leads to it.
  bool Verrouiller(int ouvert, const QString& nom);

  int descripteur = -1;
  QString chemin;
};
