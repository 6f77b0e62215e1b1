#include <QLabel>
#include <sqlite3.h>

#include "core/demarrage.h"
#include "core/modelemorceaux.h"
#include "lecture/texteproprietes.h"
#include "mainwindow/dureetotale.h"
#include "mainwindow/frmmp3.h"
#include "platform/sqlite/basesqlite.h"

// The total duration of the list shown, in the count's tooltip.

void FrmMP3::MontrerDureeTotale() {
  if (!dureeTotale) {
    dureeTotale = new CalculDureeTotale(this);
    dureeTotale->setObjectName(QStringLiteral("CalculDureeTotale"));
    connect(dureeTotale, &CalculDureeTotale::Calcule, this, [this](const TotalDurees& total) {
      Label1->setToolTip(TexteDureeTotale(total.TotalMs, total.Inconnues, total.Nombre));
    });
    connect(dureeTotale, &CalculDureeTotale::Echoue, this, [this] { Label1->setToolTip(QString()); });
  }
  BaseSqlite* base = Data1->BaseCourante();
  const char* fichier = base ? sqlite3_db_filename(base->Connexion(), "main") : nullptr;
  if (Data1->Nombre() == 0 || !fichier || !*fichier) {
    dureeTotale->Abandonner();
    Label1->setToolTip(QString());
    return;
  }
  Label1->setToolTip(DureeTotaleEnCours);
  dureeTotale->Lancer(QString::fromUtf8(fichier), Data1->RequeteCourante());
}
