#pragma once
#include <QDialog>
#include <QString>
#include <array>

#include "compare/analysecd.h"
#include "compare/attenteresultats.h"

struct Etat;
class FrmInfoTitre;
class ListeResultats;
class QLabel;
class QProgressBar;
class QPushButton;
class Utilisateur;

// The results of a search on a new CD: the tracks whose title the catalogue knows (List1),
// and those whose title and size it knows (List2), with the progress and then the summary.
// A window of its own in the task bar while the main window is hidden; it has no close box
// and ignores close requests, so that it is left only through its button.
class FrmInfoRech : public QDialog, public ReceveurAnalyse {
  Q_OBJECT
 public:
  // Loaded with the font and colours of the main window's list of CD names.
  FrmInfoRech(Etat& etat, Utilisateur& utilisateur, const QWidget& listeModele);
  ~FrmInfoRech() override;

  // Shown at the size and in the state the settings file gave (HauteurInfoRech...).
  void Montrer();
  // Keeps the window's state and normal outer size for the settings file.
  void EnregistrerGeometrie();
  // The analysis is over: the summary, and the button becomes the default "OK".
  void MontrerResume(const QString& resume);
  // Lets the events run until the button is clicked (Abandon = 1).
  void AttendreFin();

  void MorceauRecherche(const MorceauAnalyse& morceau, StatutMorceau statut) override;

  std::array<QLabel*, 2> Label1{};
  ListeResultats *List1, *List2;
  QLabel* Label2;
  // The bar beside Label2's percentage texts.
  QProgressBar* BarreProgression;
  QPushButton* CommandOkannul;

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  bool event(QEvent* evenement) override;

 private:
  void Form_Resize();
  void CommandOkannul_Click();
  void ConnecterListe(ListeResultats* liste);
  void List_MouseDown(ListeResultats* liste, Qt::MouseButton bouton);
  void List_MouseUp();
  void List_Click(ListeResultats* liste, int ligne);
  void List_DblClick(ListeResultats* liste);

  Etat& etat;
  Utilisateur& utilisateur;
  // The lists play and show tracks once the analysis is over.
  bool resultats = false;
  // A playlist being written lets events run: the lists wait for it.
  bool ecouteEnCours = false;
  AttenteBouton attente;
  FrmInfoTitre* infoTitre = nullptr;
};
