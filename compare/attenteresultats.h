#pragma once
#include <QString>

struct Etat;
class QEventLoop;

// The wait of a result window for one of its buttons: the events run meanwhile, so the
// lists play and show tracks; the button's handler ends the wait.
class AttenteBouton {
 public:
  // Returns once Finir is called; at once when Abandon is already 1.
  void Attendre(const Etat& etat);
  // Ends the wait under way, if any.
  void Finir();

 private:
  QEventLoop* boucle = nullptr;
};

// A summary as a result window's label shows it: CR LF is one line break, as on the system
// the summaries were written for, and a size never parts from its unit ("5102.5 Mo" holds a
// non-breaking space).
QString TexteResultats(const QString& texte);
