#pragma once
#include <QSize>
#include <optional>

// The outer size asked for a window, kept while its frame is not known. A window is framed
// some time after it is first shown (on X11 once the window manager has reparented it), and
// its frame measures nothing until then: the inner size is set again once the frame is seen,
// and the outer size asked is given back for as long as the window keeps the inner size it
// was given for it.
class TailleExterieure {
 public:
  // The inner size to give the window for this outer size, with the frame seen so far.
  QSize Demander(QSize exterieure);
  // The frame of the normal (neither minimised nor maximised) window of this inner size: the
  // inner size to give it again when it has the size given and that size did not allow for
  // this frame.
  std::optional<QSize> CadreVu(QSize interieur, QSize cadreVu);
  // The outer size of the normal window of this inner size.
  QSize Exterieure(QSize interieur) const;
  // The inner size the normal window of this inner size has once framed: while no frame was
  // seen on it (a window shown maximised), the frame it has now stands in.
  QSize InterieureEncadree(QSize interieur, QSize cadreActuel) const;

 private:
  // Any other inner size is the user's or the window manager's, and is measured as it is.
  bool Garde(QSize interieur) const { return demandee && interieur == donnee; }

  std::optional<QSize> demandee;
  QSize donnee;
  QSize cadre{0, 0};
};
