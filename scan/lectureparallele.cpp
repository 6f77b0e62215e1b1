#include "scan/lectureparallele.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/lecteurs/lecteurs.h"
#include "tags/lecture.h"

namespace {

constexpr int FilsMax = 32;

TitreEtTaille LireUn(const LectureParallele::Lecteur& lire, const LectureParallele::Demande& demande) {
  return demande.Natif ? lire(demande.Chemin, *demande.Natif) : TitreEtTaille{TitreErreur, -1};
}

struct Resultat {
  qint64 Numero = 0;  // in input order
  QString Chemin;
  TitreEtTaille Lu;
  std::exception_ptr Echec;
};

// The hand-off between the calling thread and the workers, for one reading. Paths are
// numbered in input order and handed out in batches (a worker takes a batch at a time, so
// the locking and waking cost is paid once per batch, not per file); result n waits in slot
// n % size until the calling thread takes it. A path is handed out only while its slot is
// free, which bounds the read-ahead.
class Relais {
 public:
  static constexpr int Lot = 16;
  // Once the workers have plenty ahead of them, larger batches wake them less often: each
  // wake costs the calling thread as much as storing a few rows.
  static constexpr int LotPlein = 64;

  Relais(int avance, const LectureParallele::Lecteur& lire) : lire(lire), cases(size_t(avance)), pretes(size_t(avance)) {}

  // Stops the workers: none takes another batch, each finishes the file it is reading.
  ~Relais() {
    {
      const std::lock_guard verrou(garde);
      arret = true;
      aLire.clear();
    }
    travail.notify_all();
    for (std::thread& t : fils) t.join();
  }

  void Demarrer(int nombre) {
    for (int i = 0; i < nombre; ++i) {
      try {
        fils.emplace_back([this] { Travailler(); });
      } catch (const std::system_error&) {
        // The system gives no more threads: those started do the work.
        break;
      }
    }
  }
  bool SansFils() const { return fils.empty(); }
  // Tells the workers to stop after the file each is reading, before the destructor joins.
  void Arreter() { arretDemande = true; }

  // Room for a whole batch more, `nonRecus` results being taken but not yet received.
  bool Place(qsizetype nonRecus, int taille) const { return donnes + taille <= pris - nonRecus + qint64(cases.size()); }
  // The next batch's size: small while the read-ahead fills, so that a short list still
  // spreads over every worker.
  int TailleLot() const { return EnCours() >= qint64(cases.size()) / 2 ? LotPlein : Lot; }
  // Paths handed out whose results the calling thread has not taken yet.
  qint64 EnCours() const { return donnes - pris; }

  void Donner(std::vector<LectureParallele::Demande> lot) {
    if (lot.empty()) return;
    const qint64 premier = donnes;
    donnes += qint64(lot.size());
    bool reveiller = false;
    {
      const std::lock_guard verrou(garde);
      if (arret) return;
      aLire.push_back({premier, std::move(lot)});
      // A worker is woken only when the batches waiting outnumber the workers awake, who
      // take them as they finish theirs: on a warm disk one or two workers keep up and the
      // others sleep, on a slow one the queue grows and wakes them all. Each wake costs the
      // calling thread more than a row.
      const auto eveilles = fils.size() - size_t(endormis);
      reveiller = endormis > 0 && aLire.size() > eveilles;
    }
    if (reveiller) travail.notify_one();
  }

  // A result known without reading takes the next number, its slot filled by the calling
  // thread: that slot is free, as Place told before the batch began.
  void Placer(LectureParallele::Demande demande) {
    Resultat resultat;
    resultat.Numero = donnes++;
    resultat.Chemin = std::move(demande.Chemin);
    resultat.Lu = std::move(*demande.Connu);
    const auto n = size_t(resultat.Numero % qint64(cases.size()));
    cases[n] = std::move(resultat);
    pretes[n].store(true);
  }

  // A result received goes back to its slot, which it leaves when a worker writes the next
  // result there: its texts, made by the workers, are freed by them too.
  void Rendre(Resultat resultat) { cases[size_t(resultat.Numero % qint64(cases.size()))] = std::move(resultat); }

  // The next results in input order, as many as are ready one after the other, waiting at
  // most `attente` for the first; none when it is late.
  void Prendre(std::chrono::milliseconds attente, std::deque<Resultat>& prets) {
    const auto taille = qint64(cases.size());
    const auto suivantPret = [&] { return pretes[size_t(pris % taille)].load(); };
    if (!suivantPret()) {
      // Told under the lock, then looked at again: a worker that sets the flag after this
      // sees whom the calling thread waits for and wakes it; one before it is seen here.
      std::unique_lock verrou(garde);
      attendu = pris;
      if (!pret.wait_for(verrou, attente, suivantPret)) return;
    }
    while (pris < donnes && suivantPret()) {
      const auto n = size_t(pris % taille);
      prets.push_back(std::move(cases[n]));
      pretes[n].store(false, std::memory_order_relaxed);
      ++pris;
    }
  }

 private:
  struct Tache {
    qint64 Premier = 0;  // the number of the batch's first path
    std::vector<LectureParallele::Demande> Demandes;
  };

  void Travailler() {
    for (;;) {
      Tache tache;
      {
        std::unique_lock verrou(garde);
        ++endormis;
        travail.wait(verrou, [&] { return arret || !aLire.empty(); });
        --endormis;
        if (arret) return;
        tache = std::move(aLire.front());
        aLire.pop_front();
      }
      for (size_t i = 0; i < tache.Demandes.size() && !arretDemande.load(std::memory_order_relaxed); ++i) {
        Resultat resultat;
        try {
          resultat.Lu = LireUn(lire, tache.Demandes[i]);
        } catch (...) {
          resultat.Echec = std::current_exception();
        }
        resultat.Chemin = std::move(tache.Demandes[i].Chemin);
        const bool echec = bool(resultat.Echec);
        // Each result is given as soon as it is read: a slow file holds back only itself. Its
        // slot is this worker's alone until the flag says it is ready, so no lock is taken:
        // thirty workers would otherwise queue on it with the calling thread at every file.
        const qint64 numero = tache.Premier + qint64(i);
        resultat.Numero = numero;
        const auto n = size_t(numero % qint64(cases.size()));
        cases[n] = std::move(resultat);
        pretes[n].store(true);
        // Only the result the calling thread waits for needs to wake it. Taking the lock
        // waits until the calling thread sleeps in wait_for, so the wake is not lost.
        if (attendu.load() == numero) {
          {
            const std::lock_guard verrou(garde);
          }
          pret.notify_one();
        }
        // A failure ends the batch: what follows it is never looked at.
        if (echec) break;
      }
    }
  }

  const LectureParallele::Lecteur& lire;
  std::mutex garde;
  std::condition_variable travail, pret;
  std::deque<Tache> aLire;
  std::vector<Resultat> cases;
  bool arret = false;
  int endormis = 0;  // workers waiting for a batch (under the lock)
  std::atomic<bool> arretDemande{false};
  // Slot n's result is written, the calling thread may take it (set by a worker, cleared by
  // the calling thread).
  std::vector<std::atomic<bool>> pretes;
  std::atomic<qint64> attendu{-1};  // the number of the result the calling thread waits for
  std::vector<std::thread> fils;
  // Only the calling thread touches these.
  qint64 donnes = 0, pris = 0;
};

}  // namespace

int LectureParallele::FilsPourLecteur(int typeLecteur) {
  return typeLecteur == LecteurCdrom ? 1 : FilsParDefaut();
}

int LectureParallele::FilsParDefaut() {
  const int coeurs = int(std::thread::hardware_concurrency());
  return std::clamp(2 * coeurs, 2, FilsMax);
}

LectureParallele::LectureParallele(int fils, Lecteur lire, int rythmeMs)
    : fils(std::clamp(fils, 1, FilsMax)), avance(this->fils == 1 ? 1 : 4 * Relais::Lot * this->fils), lire(std::move(lire)),
      rythmeMs(std::max(1, rythmeMs)) {}

bool LectureParallele::LireEnSerie(const SourceEnCours& source, const Recevoir& recevoir) const {
  for (;;) {
    Demande demande;
    // Nothing is ever being read here: the source may always wait.
    switch (source(demande, true)) {
      case Offre::Fin: return true;
      case Offre::PasEncore: continue;
      case Offre::Chemin: break;
    }
    const TitreEtTaille lu = demande.Connu ? std::move(*demande.Connu) : LireUn(lire, demande);
    if (!recevoir(demande.Chemin, lu)) return false;
  }
}

bool LectureParallele::Lire(const Source& source, const Recevoir& recevoir, const Patienter& patienter) const {
  return Lire([&](Demande& demande, bool) { return source(demande) ? Offre::Chemin : Offre::Fin; }, recevoir, patienter);
}

bool LectureParallele::Lire(const SourceEnCours& source, const Recevoir& recevoir, const Patienter& patienter) const {
  if (fils == 1) return LireEnSerie(source, recevoir);
  Relais relais(avance, lire);
  relais.Demarrer(fils);
  if (relais.SansFils()) return LireEnSerie(source, recevoir);
  // Whatever way this leaves, the workers stop at the file they are reading.
  struct Arret {
    Relais& relais;
    ~Arret() { relais.Arreter(); }
  } arret{relais};
  bool finSource = false;
  std::deque<Resultat> prets;
  // While the source has nothing yet, the results are looked at every millisecond, and the
  // source asked again; `patienter` still comes about every rythmeMs, counted from the first
  // millisecond without a result (the clock is not read at every result).
  auto dernierePatience = std::chrono::steady_clock::now();
  bool recuDepuis = false;
  for (;;) {
    bool pasEncore = false;
    for (int taille = relais.TailleLot(); !finSource && !pasEncore && relais.Place(qsizetype(prets.size()), taille);
         taille = relais.TailleLot()) {
      std::vector<Demande> lot;
      lot.reserve(size_t(taille));
      for (int numeros = 0; numeros < taille; ++numeros) {
        Demande demande;
        const bool attendre = lot.empty() && prets.empty() && relais.EnCours() == 0;
        const Offre offre = source(demande, attendre);
        if (offre == Offre::Fin) {
          finSource = true;
          break;
        }
        if (offre == Offre::PasEncore) {
          pasEncore = true;
          break;
        }
        if (!demande.Connu) {
          lot.push_back(std::move(demande));
          continue;
        }
        // The paths before it are numbered first.
        relais.Donner(std::exchange(lot, {}));
        relais.Placer(std::move(demande));
      }
      relais.Donner(std::move(lot));
    }
    if (prets.empty()) {
      if (relais.EnCours() == 0) {
        if (finSource) return true;
        // The source waited for a path and has none yet.
        if (pasEncore && !patienter()) return false;
        dernierePatience = std::chrono::steady_clock::now();
        continue;
      }
      relais.Prendre(pasEncore ? std::chrono::milliseconds(1) : std::chrono::milliseconds(rythmeMs), prets);
      if (prets.empty()) {
        const auto maintenant = std::chrono::steady_clock::now();
        if (recuDepuis) {
          dernierePatience = maintenant;
          recuDepuis = false;
        }
        if (!pasEncore || maintenant - dernierePatience >= std::chrono::milliseconds(rythmeMs)) {
          if (!patienter()) return false;
          dernierePatience = maintenant;
        }
        continue;
      }
    }
    Resultat resultat = std::move(prets.front());
    prets.pop_front();
    if (resultat.Echec) std::rethrow_exception(resultat.Echec);
    const bool suite = recevoir(resultat.Chemin, resultat.Lu);
    // Its slot is free: no batch handed out since could use it before this.
    relais.Rendre(std::move(resultat));
    if (!suite) return false;
    recuDepuis = true;
  }
}
