#include <QAction>
#include <QApplication>
#include <QScrollBar>
#include <QTimer>

#include "core/demarrage.h"
#include "core/modelemorceaux.h"
#include "core/versiondonnees.h"
#include "mainwindow/actualiserliste.h"
#include "mainwindow/frmmp3.h"
#include "mainwindow/gardeposition.h"
#include "mainwindow/listecd.h"
#include "mainwindow/listemorceaux.h"
#include "platform/sqlite/erreursqlite.h"

// The main window follows the changes that other programs make to the catalogue.

namespace {

constexpr int IntervalleSuiviMs = 1000;
// After a change, how long the catalogue must stay still before the lists follow it: a
// program that writes many times in a row is followed once it pauses, and the window's
// reads then never hold back the checkpoints of its writes.
constexpr int CalmeMs = 500;

}  // namespace

void FrmMP3::ConnecterSuivi() {
  new GardePosition(*DBList2, *Data1);
  // A walk that began again may end on another count.
  connect(Data1, &ModeleMorceaux::ChargementFini, this, [this] {
    if (Label1->text() != TexteCompteur(Data1->Nombre())) MontrerCompteur();
  });
  veille = new QTimer(this);
  veille->setObjectName(QStringLiteral("TimerSuivi"));
  connect(veille, &QTimer::timeout, this, &FrmMP3::SuivreCatalogue);
  veille->start(IntervalleSuiviMs);
}

void FrmMP3::NoterVersion() {
  if (!etat.BaseCatalogue) return;
  try {
    versionVue = VersionDonnees(*etat.BaseCatalogue);
  } catch (const ErreurSqlite&) {
    versionVue.reset();
  }
}

bool FrmMP3::EnVeille() const {
  // Nothing is asked, opened or held down meanwhile: the lists may change under no one.
  return etat.BaseCatalogue && isVisible() && isEnabled() && !nouveauCD && !renommer && !ecouteEnCours &&
         !QApplication::activeModalWidget() && !QApplication::activePopupWidget() &&
         QGuiApplication::mouseButtons() == Qt::NoButton && etat.GlisseReglage == 0 &&
         !DBList2->verticalScrollBar()->isSliderDown();
}

void FrmMP3::SuivreCatalogue() {
  if (!EnVeille()) return;
  try {
    const qint64 version = VersionDonnees(*etat.BaseCatalogue);
    if (version != versionVue) {
      versionVue = version;
      enRetard = true;
      veille->start(CalmeMs);
      return;
    }
    if (veille->interval() != IntervalleSuiviMs) veille->start(IntervalleSuiviMs);
    if (!enRetard) return;
    const bool choisi = List1->currentRow() >= 1;
    if (!RemplacerLignes(*List1, LignesListeCD(etat)) && choisi) {
      // Its CD is gone: the list shows nothing until a row is chosen.
      Data1->Vider();
      menuscan->setEnabled(false);
      menurenomme->setEnabled(false);
      MontrerCompteur();
    } else if (CheckAutoRefresh->isChecked() && DBList2->isEnabled() && ::SuivreListe(etat, LireChoix(), *Data1)) {
      MontrerCompteur();
    }
    enRetard = false;
  } catch (const ErreurSqlite&) {
    // The next look tries again.
  }
}
