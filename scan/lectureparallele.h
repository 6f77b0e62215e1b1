#pragma once
#include <QString>
#include <functional>
#include <optional>

#include "tags/liretitre.h"

// Reads the titles of many files with several threads and gives them back in the order the
// paths were handed in. A hard disk or a network share serves many requests at once, so the
// reads overlap; an optical drive seeks slowly and is read with one thread, which reads on
// the calling thread itself, one file at a time, exactly as a plain loop would.
//
// Everything but the reading itself runs on the calling thread: `source` gives the next path
// (its native path computed there, ServiceLecteurs not being thread-safe), `recevoir` gets
// each result in input order, `patienter` is called about every `rythmeMs` while the next
// result is not ready yet (a window repaints there). The workers read at most a bounded
// number of paths ahead of what `recevoir` has taken, so memory stays small however many
// files there are. Each worker opens its own files through `lire` (LireTitre by default),
// which must keep no state between calls; the only shared state is the hand-off queue.
//
//   LectureParallele lecture(LectureParallele::FilsPourLecteur(lecteur.Type));
//   lecture.Lire(source, recevoir, patienter);
class LectureParallele {
 public:
  // One path to read: its drive form (as LireTitre names the file) and the file to open;
  // no native path gives "@//erreur" with size -1 without opening anything. A result already
  // known (a file unchanged since it was catalogued) is given back in its turn as it is, and
  // never handed to a reader.
  struct Demande {
    QString Chemin;
    std::optional<QString> Natif;
    std::optional<TitreEtTaille> Connu;
  };
  // Fills `demande` with the next path; false at the end of the list.
  using Source = std::function<bool(Demande& demande)>;
  // What a source that is still being filled (a walk under way) gives.
  enum class Offre { Chemin, PasEncore, Fin };
  // Fills `demande` with the next path when there is one. With `attendre` nothing is being
  // read and the source may wait for its next path; without it, it answers at once, and the
  // calling thread stores the results ready meanwhile.
  using SourceEnCours = std::function<Offre(Demande& demande, bool attendre)>;
  // A result, in input order; false stops the reading.
  using Recevoir = std::function<bool(const QString& chemin, const TitreEtTaille& lu)>;
  // The next result is late; false stops the reading.
  using Patienter = std::function<bool()>;
  using Lecteur = std::function<TitreEtTaille(const QString& chemin, const QString& cheminNatif)>;

  // The thread count for a drive type (TypeLecteur): one for a CD-ROM drive, else twice the
  // cores, at most 32.
  static int FilsPourLecteur(int typeLecteur);
  // The thread count where the drive is not known: as for a fixed drive.
  static int FilsParDefaut();

  explicit LectureParallele(int fils, Lecteur lire = LireTitre, int rythmeMs = 50);

  int Fils() const { return fils; }
  // How many paths the workers may read ahead of `recevoir`.
  int Avance() const { return avance; }

  // Reads every path `source` gives. True at the end of the list; false when `recevoir` or
  // `patienter` stopped it. A failure of `source`, `recevoir`, `patienter` or of a reader
  // (rethrown when its path's turn comes, after every earlier result) leaves here as it
  // came. On every way out the workers have stopped: each finishes at most the file it is
  // reading, and none is left running.
  bool Lire(const Source& source, const Recevoir& recevoir, const Patienter& patienter) const;
  bool Lire(const SourceEnCours& source, const Recevoir& recevoir, const Patienter& patienter) const;

 private:
  // One file after the other on the calling thread: no result is ever late, nothing to wait for.
  bool LireEnSerie(const SourceEnCours& source, const Recevoir& recevoir) const;

  int fils;
  int avance;
  Lecteur lire;
  int rythmeMs;
};
