#pragma once
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

#include "platform/formes/tailleexterieure.h"

class QWidget;

// Puts the inner top left of a window made already (shown at least once) at this point: Qt
// places it through the frame it knows, which may not be known yet.
void PlacerInterieur(QWidget& fenetre, QPoint coin);

// What is known of a top-level window's frame, and what depends on it: the outer size and the
// smallest outer size asked for the window, and where it stood when it was hidden. The window
// manager frames a window some time after each show (on X11 once it has reparented it), often
// with no event of the window's own when Qt learns it: the window is watched for a while after
// each show. Showing a hidden window puts it back where it stood, unless the program moved it
// meanwhile.
class SuiviFenetre : public QObject {
 public:
  // The window's own, made at the first call.
  static SuiviFenetre& De(QWidget& fenetre);
  // The window's own, if it has one.
  static const SuiviFenetre* Trouver(const QWidget& fenetre);

  // The frame last seen around the normal window; null while none was seen.
  QMargins Cadre() const { return cadre; }
  // The inner size is set again once the frame is known (see TailleExterieure).
  void DemanderTaille(QSize exterieure);
  // The inner minimum follows: this size less the frame known.
  void DemanderMinimum(QSize exterieure);
  // Runs `action` each time a frame is seen: the first time after each show, and whenever it
  // changes.
  void QuandCadreVu(std::function<void()> action);

  TailleExterieure Taille;

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  explicit SuiviFenetre(QWidget& fenetre);
  void Guetter();
  void VoirCadre();
  void DonnerMinimum();

  QWidget& fenetre;
  QTimer guet;
  int tours = 0;
  QMargins cadre;
  bool vuDepuisAffichage = false;
  std::optional<QSize> minimum;
  // The inner top left of the window when it was hidden.
  std::optional<QPoint> place;
  std::vector<std::function<void()>> actions;
};
