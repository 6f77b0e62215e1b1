#include "mainwindow/frmmp3.h"

#include <QAction>

#include "core/demarrage.h"
#include "lecture/selecteurformatsfenetre.h"
#include "settings/editionformats.h"
#include "settings/frmextension.h"

// The main window's editing of the audio formats it handles.

void FrmMP3::ConnecterFormats() { connect(MenExt, &QAction::triggered, this, &FrmMP3::MenExt_Click); }

void FrmMP3::MenExt_Click() {
  etat.BloquerClicFormat = 1;
  GererFormats();
}

void FrmMP3::GererFormats() {
  // The table may shrink under the view: it starts again from the first format.
  etat.DecalageFormats = 0;
  Formats->CommandExtMoins->setEnabled(false);
  Formats->CommandExtPlus->setEnabled(true);
  {
    FrmExtension fenetre(etat.Formats, *this);
    fenetre.exec();
  }
  SelectionnerTousFormats(etat.Formats);
  Formats->AfficherFormats();
  etat.BloquerClicFormat = 0;
  Form_Resize();
  ActualiserListe();
}
