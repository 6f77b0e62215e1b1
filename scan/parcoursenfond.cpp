/*
 * Runs ListerFichiers on its own thread and passes its paths to the caller through `chemins`,
 * guarded by `garde`. Donner fills a batch, Livrer moves it to `chemins`, and Suivant swaps the
 * whole queue into `recus`, which it then empties without the lock. A question goes the same way
 * but blocks the walk in Demander until Repondre brings the answer. `pourAppelant` wakes the
 * caller for paths, a question or the end; `pourParcours` wakes the walk for room, an answer or a
 * stop.
 */
#include "scan/parcoursenfond.h"

#include <algorithm>
#include <chrono>

#include "core/utilisateur.h"
#include "scan/listerfichiers.h"

// The walk asks only whether to retry a folder; its progress is the caller's to show.
class ParcoursEnFond::Relais final : public Utilisateur {
 public:
  explicit Relais(ParcoursEnFond& parcours) : parcours(parcours) {}
  bool Question(const QString&, const QString&, SorteQuestion) override { return false; }
  bool ErreurReessayer(const QString& texte, const QString& titre) override { return parcours.Demander(texte, titre); }
  ReponseNomLong ChoisirNomLong(const QString&, const QString&, const QString&) override { return {}; }
  void Progression(const QString&, int) override {}

 private:
  ParcoursEnFond& parcours;
};

// `etat` is captured by reference and must outlive this object; the texts are copied. The thread
// starts in the body, when the members it uses are all built.
ParcoursEnFond::ParcoursEnFond(Etat& etat, const QString& fichierListe, const QString& racine, bool etats)
    : etats(etats) {
  fil = std::thread([this, &etat, fichierListe, racine, etats] { Parcourir(etat, fichierListe, racine, etats); });
}

ParcoursEnFond::~ParcoursEnFond() {
  {
    // Set under the lock, so a walk that has just tested its condition cannot fall asleep and miss
    // the stop.
    const std::lock_guard verrou(garde);
    arret = true;
  }
  pourParcours.notify_all();
  fil.join();
}

// A few threads list folders ahead of the walk: listings are short, and the title readers
// need the cores more.
int ParcoursEnFond::FilsListage() {
  // 12 cores give 6 threads and 32 give 8; an unknown count, reported as 0, gives 2.
  return std::clamp(int(std::thread::hardware_concurrency()) / 2, 2, 8);
}

void ParcoursEnFond::Parcourir(Etat& etat, const QString& fichierListe, const QString& racine, bool etats) {
  std::exception_ptr erreur;
  try {
    Relais relais(*this);
    const SuiteParcours suite{[this](const QString& chemin, const std::optional<EtatFichier>& etat) { Donner(chemin, etat); },
                              [this] {
                                Livrer();
                                return arret.load();
                              },
                              FilsListage(), etats};
    ListerFichiers(etat, relais, fichierListe, racine, suite);
    Livrer();
  } catch (const Arret&) {
    // Stopped by the caller, who looks at nothing more.
  } catch (...) {
    erreur = std::current_exception();
  }
  {
    const std::lock_guard verrou(garde);
    fini = true;
    echec = erreur;
  }
  pourAppelant.notify_one();
}

void ParcoursEnFond::Donner(const QString& chemin, const std::optional<EtatFichier>& etat) {
  lot.push_back({chemin, etat});
  if (lot.size() >= Lot) Livrer();
}

void ParcoursEnFond::Livrer() {
  if (lot.empty()) return;
  {
    std::unique_lock verrou(garde);
    // A batch goes over whole once there is any room, so 8,191 waiting paths can become 8,255.
    pourParcours.wait(verrou, [&] { return chemins.size() < Reserve || arret; });
    if (arret) throw Arret{};
    for (Trouve& trouve : lot) chemins.push_back(std::move(trouve));
  }
  lot.clear();
  pourAppelant.notify_one();
}

bool ParcoursEnFond::Demander(const QString& texte, const QString& titre) {
  std::unique_lock verrou(garde);
  question = Question{texte, titre};
  pourAppelant.notify_one();
  pourParcours.wait(verrou, [&] { return reponse.has_value() || arret; });
  if (arret) throw Arret{};
  const bool reessayer = *reponse;
  // Cleared so that the next question waits for its own answer.
  reponse.reset();
  return reessayer;
}

void ParcoursEnFond::Repondre(std::unique_lock<std::mutex>& verrou, Utilisateur& utilisateur) {
  // Copied and removed before unlocking, so the same question is not asked twice.
  const Question posee = *question;
  question.reset();
  verrou.unlock();
  const bool reessayer = utilisateur.ErreurReessayer(posee.Texte, posee.Titre);
  verrou.lock();
  reponse = reessayer;
  pourParcours.notify_one();
}

ParcoursEnFond::Etape ParcoursEnFond::Suivant(QString& chemin, Utilisateur& utilisateur, int attenteMs,
                                              std::optional<EtatFichier>* etat) {
  const auto prendre = [&] {
    Trouve& premier = recus.front();
    chemin = std::move(premier.Chemin);
    if (etat) *etat = premier.Etat;
    recus.pop_front();
    return Etape::Chemin;
  };
  if (!recus.empty()) return prendre();
  // Fixed once: going round the loop after a question does not extend the wait.
  const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(attenteMs);
  std::unique_lock verrou(garde);
  for (;;) {
    // Tested before `fini`, so paths found before the end or a failure are still handed out first.
    if (!chemins.empty()) {
      // Everything found so far is taken at once, the lock once for many paths.
      std::swap(recus, chemins);
      pourParcours.notify_one();
      return prendre();
    }
    if (fini) {
      if (echec) std::rethrow_exception(echec);
      return Etape::Fin;
    }
    if (question) {
      Repondre(verrou, utilisateur);
      continue;
    }
    if (!pourAppelant.wait_until(verrou, limite, [&] { return !chemins.empty() || fini || question; }))
      return Etape::Attente;
  }
}

void ParcoursEnFond::Servir(Utilisateur& utilisateur) {
  std::unique_lock verrou(garde);
  if (question) Repondre(verrou, utilisateur);
}
