#include "mainwindow/frmmp3.h"

#include <QAction>

#include "core/demarrage.h"
#include "platform/formes/cliclabel.h"
#include "settings/frmplayers.h"
#include "settings/players.h"

// The main window's players: the current player's label, its arrows and the players window.

void FrmMP3::ConnecterPlayers() {
  RendreCliquable(LabelLecteur, [this] { menuChemin_Click(); });
  connect(menuChemin, &QAction::triggered, this, [this] { menuChemin_Click(); });
  connect(CommandLecteurPlus, &QPushButton::clicked, this, &FrmMP3::CommandLecteurPlus_Click);
  connect(CommandLecteurMoins, &QPushButton::clicked, this, &FrmMP3::CommandLecteurMoins_Click);
}

void FrmMP3::CouleurPlayer() {
  QPalette palette = LabelLecteur->palette();
  palette.setColor(QPalette::WindowText, etat.PlayerCourant != 0 ? QColor(0, 0, 64) : QColor(64, 0, 0));
  LabelLecteur->setPalette(palette);
}

void FrmMP3::MontrerPlayerCourant() {
  LabelLecteur->setText(etat.NomPlayerCourant);
  LabelLecteur->adjustSize();
  // Sized to its text, the label ends where the layout ends it, and is cut short of Label2.
  LabelLecteur->setGeometry(PlaceLabelLecteur(PlacesActuelles()));
  CouleurPlayer();
}

void FrmMP3::CommandLecteurPlus_Click() {
  PlayerSuivant(etat);
  MontrerPlayerCourant();
}

void FrmMP3::CommandLecteurMoins_Click() {
  PlayerPrecedent(etat);
  MontrerPlayerCourant();
}

bool FrmMP3::menuChemin_Click() {
  FrmPlayers fenetre(etat, *this);
  connect(&fenetre, &FrmPlayers::PlayerCourantChange, this, &FrmMP3::MontrerPlayerCourant);
  fenetre.exec();
  // Read once the modal window has closed, so the caller learns whether the choice made there can
  // be used.
  return PlayerUtilisable(etat);
}
