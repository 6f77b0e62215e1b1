#pragma once
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <vector>

class QLabel;
struct InfosTitre;

// The track information shown while the right button is held over a track: a small tool
// window that never takes the focus. A button released over it or over one of its labels
// closes it; its opener closes it on its own release too.
class FrmInfoTitre : public QWidget {
  Q_OBJECT
 public:
  // Where one label stands, and whether it is a heading (bold, its caption its text).
  struct PlaceLabel {
    int Index;
    const char* Legende;
    int Haut, Hauteur;
    bool Gras;
  };

  // Owned by its opener, above which it stays.
  explicit FrmInfoTitre(QWidget* proprietaire);

  // Fills the six value labels and shows the window centred over its opener. With a height
  // (outer, in twips, of the window without the duration and quality lines) the window is cut
  // to it plus those lines, never above their end; 0 gives it its design height and those lines. Each label shows
  // whole lines only: a value too long for its label ends with "…" on its last line and is
  // whole in its tooltip; a heading the window cuts is not shown, nor a value without room
  // for one line.
  void Afficher(const InfosTitre& infos, const QWidget& proprietaire, int hauteurTwips = 0);

  // (0) title, (1) real path, (2) size text, (3) CD name; (4) to (7) their headings; (8)
  // duration, (9) quality, (10) and (11) their headings.
  std::array<QLabel*, 12> LabelInfoTitre1{};
  // How much taller than its design the duration and quality lines make the window.
  int AjoutProprietes() const { return ajoutProprietes; }

 protected:
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void moveEvent(QMoveEvent* evenement) override;

 private:
  void DonnerHauteur();
  void Disposer();

  std::vector<PlaceLabel> places;
  int ajoutProprietes = 0;
  std::array<QString, 12> valeurs;  // by label index; a heading shows its caption
  QPointer<const QWidget> ouvreur;
  int hauteurDemandee = 0;
  QElapsedTimer depuisAffichage;
};
