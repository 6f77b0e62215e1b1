#include "scan/listagesenavance.h"

#include <system_error>

ListagesEnAvance::ListagesEnAvance(Lister lister, int nombre, size_t plafond)
    : lister(std::move(lister)), plafond(std::max<size_t>(1, plafond)) {
  for (int i = 0; i < nombre; ++i) {
    try {
      fils.emplace_back([this] { Travailler(); });
    } catch (const std::system_error&) {
      // The system gives no more threads: the walk lists what they would have.
      break;
    }
  }
}

ListagesEnAvance::~ListagesEnAvance() {
  {
    const std::lock_guard verrou(garde);
    arret = true;
    aLister.clear();
  }
  travail.notify_all();
  for (std::thread& t : fils) t.join();
}

void ListagesEnAvance::Demander(const QStringList& chemins) {
  if (fils.empty() || chemins.isEmpty()) return;
  size_t demandes = 0;
  {
    const std::lock_guard verrou(garde);
    const size_t place = listages.size() < plafond ? plafond - listages.size() : 0;
    const auto nombre = std::min(place, size_t(chemins.size()));
    // The first of them at the front: the walk enters them in their order.
    for (size_t i = nombre; i-- > 0;) {
      const QString& chemin = chemins[qsizetype(i)];
      if (!listages.try_emplace(chemin).second) continue;
      aLister.push_front(chemin);
      ++demandes;
    }
  }
  if (demandes == 1) travail.notify_one();
  else if (demandes > 1) travail.notify_all();
}

DossierListe ListagesEnAvance::Prendre(const QString& chemin) {
  {
    std::unique_lock verrou(garde);
    const auto trouve = listages.find(chemin);
    if (trouve != listages.end()) {
      // Waiting still: taken back, the thread that comes to it passes it by.
      if (trouve->second.Etat == Etape::EnAttente) {
        listages.erase(trouve);
      } else {
        // The entry stays where it is while others come (its iterator would not).
        Listage& attendu = trouve->second;
        fini.wait(verrou, [&] { return attendu.Etat == Etape::Pret; });
        Listage listage = std::move(attendu);
        listages.erase(chemin);
        verrou.unlock();
        if (listage.Echec) std::rethrow_exception(listage.Echec);
        return std::move(*listage.Dossier);
      }
    }
  }
  return lister(chemin);
}

void ListagesEnAvance::Travailler() {
  std::unique_lock verrou(garde);
  for (;;) {
    travail.wait(verrou, [&] { return arret || !aLister.empty(); });
    if (arret) return;
    const QString chemin = std::move(aLister.front());
    aLister.pop_front();
    const auto trouve = listages.find(chemin);
    if (trouve == listages.end() || trouve->second.Etat != Etape::EnAttente) continue;
    trouve->second.Etat = Etape::EnCours;
    verrou.unlock();
    Listage listage;
    try {
      listage.Dossier = lister(chemin);
    } catch (...) {
      listage.Echec = std::current_exception();
    }
    listage.Etat = Etape::Pret;
    verrou.lock();
    // Only the walk erases a listing once a thread holds it: the entry is still there.
    listages[chemin] = std::move(listage);
    fini.notify_all();
  }
}
