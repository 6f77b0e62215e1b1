#include <QCursor>
#include <QLabel>
#include <QToolTip>
#include <sqlite3.h>

#include "core/demarrage.h"
#include "core/modelemorceaux.h"
#include "lecture/texteproprietes.h"
#include "mainwindow/dureetotale.h"
#include "mainwindow/frmmp3.h"
#include "platform/sqlite/basesqlite.h"

// The total duration of the list shown, in the count's tooltip.

namespace {

void DonnerBulle(QLabel& label, const QString& texte) {
  label.setToolTip(texte);
  // A tooltip on screen shows the new text at once, rather than at the next hover.
  if (QToolTip::isVisible() && label.underMouse()) QToolTip::showText(QCursor::pos(), texte, &label);
}

}  // namespace

void FrmMP3::MontrerDureeTotale() {
  if (!dureeTotale) {
    dureeTotale = new CalculDureeTotale(this);
    dureeTotale->setObjectName(QStringLiteral("CalculDureeTotale"));
    connect(dureeTotale, &CalculDureeTotale::Calcule, this, [this](const TotalDurees& total) {
      DonnerBulle(*Label1, TexteDureeTotale(total.TotalMs, total.Inconnues, total.Nombre));
    });
    connect(dureeTotale, &CalculDureeTotale::Echoue, this, [this] { DonnerBulle(*Label1, QString()); });
  }
  BaseSqlite* base = Data1->BaseCourante();
  const char* fichier = base ? sqlite3_db_filename(base->Connexion(), "main") : nullptr;
  if (Data1->Nombre() == 0 || !fichier || !*fichier) {
    dureeTotale->Abandonner();
    DonnerBulle(*Label1, QString());
    return;
  }
  DonnerBulle(*Label1, DureeTotaleEnCours);
  dureeTotale->Lancer(QString::fromUtf8(fichier), Data1->RequeteCourante());
}
