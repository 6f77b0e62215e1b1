#pragma once
#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "scan/etatfichier.h"

struct Etat;
class Utilisateur;

// The walk of ListerFichiers on a thread of its own, its paths handed over as it finds them,
// so that the titles of a fixed or network drive are read while the drive is still walked.
// What the walk would ask comes back to the calling thread (a folder's error is asked there,
// while it waits in Suivant or calls Servir); the walk's own progress calls are dropped, the
// caller shows its progress itself. Until Suivant has said the end, the walk owns etat.Fso,
// NbFichiers and NomsIllisibles: the caller must leave them alone.
class ParcoursEnFond {
 public:
  // With `etats`, each path comes with its file's state, taken by the listing threads.
  ParcoursEnFond(Etat& etat, const QString& fichierListe, const QString& racine, bool etats = false);
  // Stops the walk before its next folder (a folder being listed is finished) and waits for it.
  ~ParcoursEnFond();
  ParcoursEnFond(const ParcoursEnFond&) = delete;
  ParcoursEnFond& operator=(const ParcoursEnFond&) = delete;

  enum class Etape { Chemin, Attente, Fin };
  // The next path in walk order, waiting at most `attenteMs` for it (Attente: none yet). Fin:
  // the walk is over and NbFichiers and NomsIllisibles are set; a failure of the walk is
  // thrown here, as ListerFichiers would have thrown it.
  // `etat`, when given, receives the path's file state (nothing unless the walk takes them).
  Etape Suivant(QString& chemin, Utilisateur& utilisateur, int attenteMs, std::optional<EtatFichier>* etat = nullptr);
  // Whether the paths come with their files' states.
  bool Etats() const { return etats; }
  // Asks the walk's pending question on this thread, if there is one.
  void Servir(Utilisateur& utilisateur);

 private:
  class Relais;
  struct Arret {};
  struct Trouve {
    QString Chemin;
    std::optional<EtatFichier> Etat;
  };
  struct Question {
    QString Texte, Titre;
  };

  static int FilsListage();
  void Parcourir(Etat& etat, const QString& fichierListe, const QString& racine, bool etats);
  // On the walk's thread. The paths go over in batches, at the latest before each folder is
  // listed, so a slow folder holds back none found before it.
  void Donner(const QString& chemin, const std::optional<EtatFichier>& etat);
  void Livrer();
  bool Demander(const QString& texte, const QString& titre);
  // With the lock held; unlocks it while the user answers.
  void Repondre(std::unique_lock<std::mutex>& verrou, Utilisateur& utilisateur);

  // Paths found and not yet taken: enough for the readers, little memory however large the drive.
  static constexpr size_t Reserve = 8192;
  static constexpr size_t Lot = 64;

  std::mutex garde;
  std::condition_variable pourAppelant, pourParcours;
  std::deque<Trouve> chemins;
  std::optional<Question> question;
  std::optional<bool> reponse;
  bool fini = false;
  std::exception_ptr echec;
  std::atomic<bool> arret{false};
  bool etats = false;
  std::vector<Trouve> lot;     // the walk's thread only
  std::deque<Trouve> recus;    // the calling thread only
  std::thread fil;
};
