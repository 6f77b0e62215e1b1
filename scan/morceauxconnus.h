#pragma once
#include <QHash>
#include <QString>
#include <optional>

#include "tags/liretitre.h"

class BaseSqlite;

// The rows a CD already has, with what its side rows say of each file, loaded before its
// drive is walked again: a file whose stored path, size and modification time are unchanged
// gives back its stored title and properties from a stat of its native path, without being
// opened. A row without its side row, or whose side row lost its modification time, is not
// known here: its file is read again.
class MorceauxConnus {
 public:
  MorceauxConnus() = default;
  // The rows of the CD `cd`, compared as Listdonnees compares it. Throws ErreurSqlite.
  static MorceauxConnus Charger(BaseSqlite& base, const QString& cd);

  bool Vide() const { return connus.isEmpty(); }
  qsizetype Nombre() const { return connus.size(); }
  bool Contient(const QString& stocke) const { return connus.contains(stocke); }
  // What reading the file at `natif`, stored as `stocke`, would give, when the file is as it
  // was read: same size, same modification time. Nothing when it changed, went or is not known.
  std::optional<TitreEtTaille> Reprendre(const QString& stocke, const QString& natif) const;
  // Whether the row a file reused here gives (its title, path and type under the CD name `cd`)
  // is the CD's stored row of rank `rang` (from 0, in the rows' order), every field alike.
  bool MemeLigne(const QString& stocke, qsizetype rang, const QString& cd, const QString& type) const;
  // The rows the CD has, side row or not.
  qsizetype LignesCD() const { return lignesCD; }

 private:
  struct Connu {
    qsizetype Rang = 0;
    QString Titre, Compilation, Type, NomCompil, FichierCompil;
    qint64 Taille = -1, Modification = -1;
    ProprietesAudio Proprietes;
  };
  QHash<QString, Connu> connus;
  qsizetype lignesCD = 0;
};
