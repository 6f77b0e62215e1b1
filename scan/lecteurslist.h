#pragma once
#include <QComboBox>

#include "platform/lecteurs/lecteurs.h"

// The text a Windows drive list shows for a drive: the lower-case letter and a colon, then,
// for a drive that is not a CD-ROM drive and has a volume label, a space and the label in
// brackets ("c: [SYSTEME]").
QString TexteLecteur(const Lecteur& lecteur);

// What the frames over a drive list ask of the user.
inline constexpr char TexteChoixLecteur[] =
    "Sélectionnez le lecteur de votre choix (et insérez-y un CD si le lecteur est de type CD ROM)";

// A drive list over the drive service: one row per drive, in the service's order.
class ListeLecteurs : public QComboBox {
  Q_OBJECT
 public:
  explicit ListeLecteurs(QWidget* parent = nullptr);

  // Reads the drives anew; the first row is selected.
  void Remplir(ServiceLecteurs& service);
  // Selects the row of a drive text ("D:", "d: [DATA]"), compared on its letter and colon
  // whatever their case; false, nothing changed, when no row has them.
  bool ChoisirLecteur(const QString& texte);
  // The drive text of the current row, upper-cased ("D:", "C: [SYSTEME]"); empty without rows.
  QString LecteurChoisi() const;
};
