#pragma once
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/lecteurs/lecteurs.h"
#include "scan/etatfichier.h"

// A folder's listing, with the states of those of its files the walk asked for, in the order
// of Dossier.Fichiers; none when it asked for none.
struct DossierListe {
  DossierLecteur Dossier;
  std::vector<std::optional<EtatFichier>> Etats;
};

// Folders listed ahead of a walk by a few threads. A hard disk or a network share serves
// several listings at once, and a walk on one thread spends most of its time waiting for each
// in turn. The folders asked last are listed first: those are the subfolders of the folder
// the walk has just entered, which it goes into next, depth first. A folder the walk reaches
// before any thread took it is listed by the walk itself rather than waited for. Each listing
// keeps what `lister` gave or the error it threw, given back to the walk where it asks.
//
//   ListagesEnAvance avance([&](const QString& c) { return fso.Dossier(c); }, 4);
//   avance.Demander(sousDossiers);  ...  const DossierLecteur d = avance.Prendre(chemin);
class ListagesEnAvance {
 public:
  using Lister = std::function<DossierListe(const QString& chemin)>;

  // `lister` is called from `fils` threads at once, and from the calling thread. At most
  // `plafond` folders are waiting or listed and not yet taken, so memory stays small.
  ListagesEnAvance(Lister lister, int fils, size_t plafond = 256);
  // Stops the threads: each finishes at most the folder it is listing.
  ~ListagesEnAvance();
  ListagesEnAvance(const ListagesEnAvance&) = delete;
  ListagesEnAvance& operator=(const ListagesEnAvance&) = delete;

  // Asks for these folders, in this order, before any asked earlier; those past the bound
  // are left for the walk to list itself.
  void Demander(const QStringList& chemins);
  // The listing of `chemin`: the one a thread made, or made here when none did. Throws what
  // `lister` threw.
  DossierListe Prendre(const QString& chemin);

 private:
  enum class Etape { EnAttente, EnCours, Pret };
  struct Listage {
    Etape Etat = Etape::EnAttente;
    std::optional<DossierListe> Dossier;
    std::exception_ptr Echec;
  };
  void Travailler();

  const Lister lister;
  const size_t plafond;
  std::mutex garde;
  std::condition_variable travail, fini;
  std::deque<QString> aLister;  // the next first
  std::unordered_map<QString, Listage> listages;
  bool arret = false;
  std::vector<std::thread> fils;
};
