#include "scan/lectureparallele.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/lecteurs/lecteurs.h"
#include "tags/lecture.h"

namespace {

constexpr int FilsMax = 32;

TitreEtTaille LireUn(const LectureParallele::Lecteur& lire, const LectureParallele::Demande& demande) {
  return demande.Natif ? lire(demande.Chemin, *demande.Natif) : TitreEtTaille{TitreErreur, -1};
}

struct Resultat {
  QString Chemin;
  TitreEtTaille Lu;
  std::exception_ptr Echec;
  bool Pret = false;
};

// The hand-off between the calling thread and the workers, for one reading. Paths are
// numbered in input order; result n waits in slot n % size until the calling thread takes
// it. A path is handed out only while its slot is free, which bounds the read-ahead.
class Relais {
 public:
  Relais(int avance, const LectureParallele::Lecteur& lire) : lire(lire), cases(size_t(avance)) {}

  // Stops the workers: none takes another path, each finishes the file it is reading.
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

  bool Place() const { return donnes - pris < qint64(cases.size()); }
  qint64 EnCours() const { return donnes - pris; }

  void Donner(LectureParallele::Demande demande) {
    {
      const std::lock_guard verrou(garde);
      aLire.push_back({donnes, std::move(demande)});
    }
    ++donnes;
    travail.notify_one();
  }

  // The next result in input order, waiting at most `attente`; nothing when it is late.
  std::optional<Resultat> Prendre(std::chrono::milliseconds attente) {
    Resultat& suivant = cases[size_t(pris % qint64(cases.size()))];
    std::unique_lock verrou(garde);
    if (!pret.wait_for(verrou, attente, [&] { return suivant.Pret; })) return std::nullopt;
    Resultat resultat = std::move(suivant);
    suivant = Resultat{};
    ++pris;
    attendu = pris;
    return resultat;
  }

 private:
  struct Tache {
    qint64 Numero = 0;
    LectureParallele::Demande Demande;
  };

  void Travailler() {
    for (;;) {
      Tache tache;
      {
        std::unique_lock verrou(garde);
        travail.wait(verrou, [&] { return arret || !aLire.empty(); });
        if (arret) return;
        tache = std::move(aLire.front());
        aLire.pop_front();
      }
      Resultat resultat;
      try {
        resultat.Lu = LireUn(lire, tache.Demande);
      } catch (...) {
        resultat.Echec = std::current_exception();
      }
      resultat.Chemin = std::move(tache.Demande.Chemin);
      resultat.Pret = true;
      bool reveiller;
      {
        const std::lock_guard verrou(garde);
        reveiller = tache.Numero == attendu;
        cases[size_t(tache.Numero % qint64(cases.size()))] = std::move(resultat);
      }
      // Only the result the calling thread waits for needs to wake it.
      if (reveiller) pret.notify_one();
    }
  }

  const LectureParallele::Lecteur& lire;
  std::mutex garde;
  std::condition_variable travail, pret;
  std::deque<Tache> aLire;
  std::vector<Resultat> cases;
  bool arret = false;
  qint64 attendu = 0;  // the number of the result the calling thread waits for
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
    : fils(std::clamp(fils, 1, FilsMax)), avance(std::max(1, 8 * this->fils)), lire(std::move(lire)),
      rythmeMs(std::max(1, rythmeMs)) {}

bool LectureParallele::LireEnSerie(const Source& source, const Recevoir& recevoir, const Patienter&) const {
  for (;;) {
    Demande demande;
    if (!source(demande)) return true;
    const TitreEtTaille lu = LireUn(lire, demande);
    if (!recevoir(demande.Chemin, lu)) return false;
  }
}

bool LectureParallele::Lire(const Source& source, const Recevoir& recevoir, const Patienter& patienter) const {
  if (fils == 1) return LireEnSerie(source, recevoir, patienter);
  Relais relais(avance, lire);
  relais.Demarrer(fils);
  if (relais.SansFils()) return LireEnSerie(source, recevoir, patienter);
  bool finSource = false;
  for (;;) {
    while (!finSource && relais.Place()) {
      Demande demande;
      if (source(demande)) relais.Donner(std::move(demande));
      else finSource = true;
    }
    if (relais.EnCours() == 0) return true;
    std::optional<Resultat> resultat = relais.Prendre(std::chrono::milliseconds(rythmeMs));
    if (!resultat) {
      if (!patienter()) return false;
      continue;
    }
    if (resultat->Echec) std::rethrow_exception(resultat->Echec);
    if (!recevoir(resultat->Chemin, resultat->Lu)) return false;
  }
}
