/*
 * Signaler and Avancer both reach the user through Appeler, which restarts the timer, so a call
 * made for either reason delays the next timed one.
 */
#include "core/avancement.h"

#include "core/utilisateur.h"

// Multiplied before dividing, then cut down: 299 of 300 gives 99, and 100 waits until `faits`
// reaches `total`.
int PourcentageFait(qint64 faits, qint64 total) { return total > 0 ? int(faits * 100 / total) : 0; }

QString TexteAvancement(const QString& debut, int pourcentage) {
  return debut + QLatin1Char(' ') + QString::number(pourcentage) + QLatin1Char('%');
}

Avancement::Avancement(const std::atomic<int>& abandon, Utilisateur& utilisateur, QString texte, int pourcentage,
                       QString debut, qint64 intervalle)
    : abandon(abandon), utilisateur(utilisateur), texte(std::move(texte)), dernier(pourcentage),
      debut(std::move(debut)), intervalle(intervalle) {
  rythme.start();
}

void Avancement::Repartir() { rythme.restart(); }

bool Avancement::Signaler() {
  Appeler();
  return abandon != 1;
}

bool Avancement::Avancer(int pourcentage) {
  // A drop counts as a move too; -1 or a repeat waits for the timer.
  if (pourcentage >= 0 && pourcentage != dernier) {
    dernier = pourcentage;
    if (!debut.isEmpty()) texte = TexteAvancement(debut, pourcentage);
    Appeler();
  } else if (rythme.elapsed() >= intervalle) {
    Appeler();
  }
  return abandon != 1;
}

qint64 Avancement::Reste() const { return intervalle - rythme.elapsed(); }

void Avancement::Appeler() {
  utilisateur.Progression(texte, dernier);
  // Restarted after Progression returns, so time spent inside it is not counted.
  rythme.restart();
}
