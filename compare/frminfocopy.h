#pragma once
#include <QDialog>
#include <QPointer>

#include "compare/analysecd.h"
#include "compare/attenteresultats.h"

struct Etat;
class FrmInfoTitre;
class ListeResultats;
class QLabel;
class QProgressBar;
class QPushButton;
class Utilisateur;

// The analysis and copy window of a new CD: every track found in a check list, the tracks to
// copy ticked, the progress and summaries under it. It stands in for the main window while it
// is shown, so it is in the task bar and ignores close requests: only its buttons end it.
class FrmInfoCopy : public QDialog, public ReceveurAnalyse {
  Q_OBJECT
 public:
  // Loads the window; the check list takes the font and colours of `modeleListe` (the main
  // window's list of CD names).
  FrmInfoCopy(Etat& etat, const QWidget& modeleListe);
  ~FrmInfoCopy() override;

  // Shows the window at its saved size and state (HauteurInfoCopie, LargeurInfoCopie,
  // EtatInfoCopie; none saved: its design size).
  void Montrer();
  // The analysis in copy mode, the wait for "Démarrer la copie", the copy and the closing
  // state; returns once Abandon is 1. `utilisateur` answers the analysis and the copy, and
  // the track actions of the list while it runs.
  void Executer(Utilisateur& utilisateur);
  // Keeps the window's state and normal outer size for the next time, and hides it.
  void Decharger();

  QLabel *LabelTitrelist, *LabelInfoCopy;
  ListeResultats* ListInfocopy;
  // The bar beside LabelInfoCopy: the analysis's percentages, then the bytes copied.
  QProgressBar* BarreProgression;
  QPushButton *CommandCopier, *ComAnnuleCopie;

  // The engine hands over each track found, ticked as it decided.
  void MorceauCopie(const MorceauAnalyse& morceau, DecisionCopie decision) override;

 signals:
  // The analysis is over (or was cancelled): what follows shows no walk in progress.
  void AnalyseFinie();

 protected:
  // Escape: the button while it reads "Annuler"; nothing once it is "OK" (Enter then).
  void reject() override;
  void closeEvent(QCloseEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  bool event(QEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  void Form_Resize();
  // A tick changed by the user: the counts and the summary follow.
  void BasculerCoche(int ligne);
  void ActualiserCommandCopier();
  // A summary or a text of the window's own on the status label.
  void MontrerTexte(const QString& texte);
  void CommandCopier_Click();
  void ComAnnuleCopie_Click();
  void Copier(Utilisateur& utilisateur);
  // The closing state: "OK", the list usable again, until the button is pressed.
  void Terminer();
  void ListInfocopy_MouseDown(QPoint position);
  void ListInfocopy_MouseMove(QPoint position);
  void ListInfocopy_MouseUp();

  Etat& etat;
  Utilisateur* utilisateur = nullptr;  // while Executer runs
  AttenteBouton attente;
  bool analyseFinie = false;
  bool copieEnCours = false;
  bool fermeture = false;  // the closing state: the button reads "OK"
  // The right button: held since a press over the list, and the player already started by a
  // move during this press.
  bool droitTenu = false;
  bool playerLance = false;
  QPointer<FrmInfoTitre> infoTitre;
};
