#pragma once
#include <QObject>
#include <optional>

class ModeleMorceaux;
class QTableView;

// Keeps a track list on the same tracks while its model reads it again in place: the
// current row and the top row of the view are noted by their tracks, and each goes back to
// its track once the walk places it (the current row unless the user moved it meanwhile).
// A current row whose track is gone is cleared.
class GardePosition : public QObject {
  Q_OBJECT
 public:
  GardePosition(QTableView& vue, ModeleMorceaux& modele);

 private:
  void Noter();
  void Placees(int premiere, int derniere);
  void Terminer();
  void MettreEnHaut(int ligne);

  QTableView& vue;
  ModeleMorceaux& modele;
  std::optional<qint64> courant, haut;  // the tracks still looked for
  int ligneCourante = -1, ligneHaut = -1;
};
