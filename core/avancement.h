#pragma once
#include <QElapsedTimer>
#include <QString>
#include <atomic>

class Utilisateur;

// Between two progress calls while the percentage stays, so the window keeps painting and
// Cancel is answered.
constexpr qint64 IntervalleAvancement = 50;

// The whole percentage of `faits` out of `total`; 0 while the total is not known (0).
int PourcentageFait(qint64 faits, qint64 total);

// A progress text that follows its percentage: `debut` then " 42%".
QString TexteAvancement(const QString& debut, int pourcentage);

// The pace of a long operation's progress: the user is called as soon as the whole percentage
// moves, and otherwise once `intervalle` ms have passed since the last call. The window may
// cancel while its events run, so `abandon` is read after every step, called or not.
class Avancement {
 public:
  // Until the percentage moves, a call shows `texte` at `pourcentage` (-1: none). With a
  // `debut`, the text then follows the percentage (TexteAvancement); without one it stays.
  // The interval runs from here.
  Avancement(const std::atomic<int>& abandon, Utilisateur& utilisateur, QString texte, int pourcentage,
             QString debut = {}, qint64 intervalle = IntervalleAvancement);

  // The interval runs again from now, without a call.
  void Repartir();
  // Calls the user now with what is shown. False once the user cancelled.
  bool Signaler();
  // `pourcentage` reached, or -1 while there is none yet (what is shown then stays). False
  // once the user cancelled.
  bool Avancer(int pourcentage);
  // The milliseconds before the interval has passed; 0 or less when a call is due.
  qint64 Reste() const;

 private:
  void Appeler();

  const std::atomic<int>& abandon;
  Utilisateur& utilisateur;
  QString texte;
  int dernier;  // the percentage shown
  const QString debut;
  const qint64 intervalle;
  QElapsedTimer rythme;
};
