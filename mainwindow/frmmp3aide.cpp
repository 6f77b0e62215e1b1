#include "mainwindow/frmmp3.h"

#include <QAction>

#include "core/demarrage.h"
#include "help/frmaide.h"
#include "help/frmapropos.h"
#include "help/liens.h"

// The main window's help, about box and web site.

void FrmMP3::ConnecterAide() {
  connect(Comaide, &QToolButton::clicked, this, &FrmMP3::Comaide_Click);
  connect(menuaide, &QAction::triggered, this, &FrmMP3::Comaide_Click);
  connect(menuapropos, &QAction::triggered, this, &FrmMP3::menuapropos_Click);
  connect(menupelicorn, &QAction::triggered, this, &FrmMP3::menupelicorn_Click);
}

void FrmMP3::Comaide_Click() {
  // Made at its first use, owned by this window, and opened again rather than made anew.
  if (!aide) aide = new FrmAide(etat.CheminAppli, *this);
  aide->Ouvrir();
}

void FrmMP3::menuapropos_Click() {
  FrmApropos fenetre(etat.CheminAppli, *this);
  fenetre.exec();
}

void FrmMP3::menupelicorn_Click() { OuvrirSite(etat.CheminAppli); }
