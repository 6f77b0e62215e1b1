#pragma once
#include <QDialog>

struct Etat;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

inline const QString TitreDialoguePlayer = QStringLiteral("Nom du fichier à utiliser pour la lecture des morceaux");
inline const QString FiltreExecutable = QStringLiteral("Exécutable");
inline const QString FiltreTousFichiers = QStringLiteral("Tous les fichiers (*)");

// The players window: the list of players, a name and a path to add, modify or remove one,
// and the choice of the current player. Loaded for one opening, shown modal. Escape is
// CommandOK (the selected player becomes current); the close box chooses nothing.
class FrmPlayers : public QDialog {
  Q_OBJECT
 public:
  // Centred on `proprietaire` at load.
  FrmPlayers(Etat& etat, QWidget& proprietaire);

  // The names of players 1..NbPlayers in the list's order, each row holding its entry.
  void RemplirListePlayers();
  // The entry a row of ListPlayers stands for.
  static int IndexLigne(const QListWidget& liste, int ligne);

  QLabel *Label1, *Label2, *Label3, *Label4;
  QListWidget* ListPlayers;
  QLineEdit *TextNom, *TextChemin;
  QToolButton* Picture1;
  QPushButton *CommandAjouter, *CommandSupprimer, *CommandOK;

 signals:
  // The current player, its name or its path changed: LabelLecteur follows.
  void PlayerCourantChange();

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* evenement) override;
  // Centred again once shown, when its frame is known.
  void showEvent(QShowEvent* evenement) override;

 private:
  void Text_Change();
  void Picture1_Click();
  void ListPlayers_Click();
  void CommandAjouter_Click();
  void CommandSupprimer_Click();
  void CommandOK_Click();
  void ViderBoites();
  // The entry of the selected row; 0 when no row is selected.
  int IndexSelectionne() const;

  Etat& etat;
  QWidget& proprietaire;
};
