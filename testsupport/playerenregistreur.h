#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// A real player for tests: a shell script, in a folder whose name holds a blank, that records
// each run (its working directory, then every argument exactly as received) in a file of its
// own and ends at once.
class PlayerEnregistreur {
 public:
  // Lays the script in `dossier` (a native folder).
  explicit PlayerEnregistreur(const QString& dossier);

  QString Chemin() const { return chemin; }
  // The runs recorded so far, each as its working directory followed by its arguments, in no
  // particular order (detached players run side by side).
  QList<QStringList> Appels() const;
  int NombreAppels() const { return static_cast<int>(Appels().size()); }

 private:
  QString chemin;
  QString appels;
};
