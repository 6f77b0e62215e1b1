#pragma once
#include <QHash>
#include <QString>
#include <memory>
#include <optional>

#include "scan/etatfichier.h"
#include "tags/liretitre.h"

class BaseSqlite;

// The rows a CD already has, with what its side rows say of each file, loaded before its
// drive is walked again: a file whose stored path, size and modification time are unchanged
// gives back its stored title and properties from its state (a stat of its native path, or
// the state the walk took), without being opened. A row without its side row, or whose side
// row lost its modification time or was read by another version of the readers
// (VersionLecteurs), is not known here: its file is read again.
class MorceauxConnus {
 public:
  struct Connu {
    qint64 Rang = -1;  // the row's rowid, none until its row is found
    bool Canonique = false;  // its CD name and compound fields are those the title and path give
    QString Titre, Type;
    qint64 Taille = -1, Modification = -1;
    ProprietesAudio Proprietes;
  };
  // A file known here: its stored path (the key) and what its rows say. It stays valid as
  // long as this object.
  using Entree = QHash<QString, Connu>::const_iterator;

  MorceauxConnus();
  ~MorceauxConnus();
  MorceauxConnus(MorceauxConnus&&) noexcept;
  MorceauxConnus& operator=(MorceauxConnus&&) noexcept;
  // The rows of the CD `cd`, compared as Listdonnees compares it. Throws ErreurSqlite.
  static MorceauxConnus Charger(BaseSqlite& base, const QString& cd);
  // Whether Charger would find any file of the CD `cd`, without loading them. Throws ErreurSqlite.
  static bool Existent(BaseSqlite& base, const QString& cd);

  bool Vide() const { return connus.isEmpty(); }
  qsizetype Nombre() const { return connus.size(); }
  // The file stored as `stocke`, when it is known.
  std::optional<Entree> Trouver(const QString& stocke) const;
  // What reading the file at `natif` would give, when the file is as it was read: same size,
  // same modification time. Nothing when it changed or went. One thread at a time.
  std::optional<TitreEtTaille> Reprendre(Entree connu, const QString& natif) const;
  // The same from the file's state taken already.
  static std::optional<TitreEtTaille> Reprendre(Entree connu, const EtatFichier& etat);
  // Whether the row a file reused here gives (its title, path and type under the CD name
  // loaded) is its stored row, every field alike, and comes after the stored row `dernier` (a
  // rowid) in the rows' order; `dernier` becomes its own.
  static bool MemeLigne(Entree connu, qint64& dernier, const QString& type);
  // The rows the CD has, side row or not.
  qsizetype LignesCD() const { return lignesCD; }

 private:
  struct Dossier;

  QHash<QString, Connu> connus;
  qsizetype lignesCD = 0;
  mutable std::unique_ptr<Dossier> dossier;
};
