#pragma once
#include <QListWidget>
#include <QStringList>
#include <functional>

#include "compare/morceauanalyse.h"
#include "lecture/sourisliste.h"

// A result list of the new-CD windows, not sorted: each item shows a track's title and
// carries the track. Only the mouse acts on the tracks, as on the main window's track list;
// the keys only move the current item.
class ListeResultats : public SourisListe<QListWidget> {
  Q_OBJECT
 public:
  explicit ListeResultats(QWidget* parent);

  // Appends an item for the track.
  void Ajouter(const MorceauAnalyse& morceau);
  MorceauAnalyse Morceau(int ligne) const;
  // The paths of every item, in list order.
  QStringList Chemins() const;
  // The font (name, size, bold, italic) and the text and background colours of another list.
  void PrendreApparence(const QWidget& modele);
};
