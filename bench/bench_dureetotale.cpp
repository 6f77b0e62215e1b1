// The total duration of the track list (the count's tooltip) on the catalogue of the current
// directory: the sum alone, then in the main window (offscreen) for the whole catalogue, a
// search and one CD, with the longest pause the window shows while it is computed, and the
// pause of a total abandoned for the next one.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextStream>

#include "bench/meilleurtemps.h"
#include "bench/fenetrebanc.h"
#include "core/demarrage.h"
#include "core/modelemorceaux.h"
#include "core/requeteliste.h"
#include "lecture/texteproprietes.h"
#include "mainwindow/dureetotale.h"
#include "mainwindow/frmmp3.h"
#include "platform/sqlite/basesqlite.h"

namespace {

QTextStream sortie(stdout);

double Ms(const QElapsedTimer& chrono) { return chrono.nsecsElapsed() / 1e6; }

// Acts, then lets events run as an idle window does until the tooltip gives the total: the
// whole time, the action's own and the longest time the window was kept from its events.
template <typename Action>
void Mesurer(const char* nom, FrmMP3& fenetre, Action action) {
  QElapsedTimer total;
  total.start();
  action();
  const double actionMs = Ms(total);
  const double pire = PlusLonguePause([&] { return fenetre.Label1->toolTip() == DureeTotaleEnCours; }, 5);
  sortie << nom << " : " << Ms(total) << " ms jusqu'au total (action " << actionMs << " ms), pause la plus longue "
         << pire << " ms, compteur \"" << fenetre.Label1->text() << "\", bulle \"" << fenetre.Label1->toolTip()
         << "\"\n";
  sortie.flush();
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  const QString cd = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Album 1501");
  Etat etat;
  FrmMP3 fenetre(etat);
  if (!PreparerFenetreBanc(etat, fenetre)) return 1;

  ChoixListe tout;
  tout.LigneCD = 0;
  const RequeteListe requete = RequeteListeCatalogue(*etat.BaseCatalogue, tout, etat.Formats);
  TotalDurees total;
  const double seule = MeilleurTemps(3, [&] { total = SommerDurees(*etat.BaseCatalogue, requete); });
  sortie << "somme seule, catalogue entier : " << seule * 1000 << " ms, " << total.Nombre << " lignes, "
         << total.Inconnues << " inconnues, \"" << TexteDureeTotale(total.TotalMs, total.Inconnues, total.Nombre)
         << "\"\n";

  Mesurer("catalogue entier", fenetre, [&] { fenetre.List1->setCurrentRow(0); });
  Mesurer("recherche \"rock\"", fenetre, [&] {
    fenetre.ComboRech->setEditText(QStringLiteral("rock"));
    fenetre.Command1->click();
  });
  Mesurer("un CD", fenetre, [&] {
    const QList<QListWidgetItem*> lignes = fenetre.List1->findItems(cd, Qt::MatchExactly);
    if (!lignes.isEmpty()) fenetre.List1->setCurrentItem(lignes.first());
  });
  {
    // A total of the whole catalogue abandoned half way for another: what the new one's start
    // keeps the window waiting.
    CalculDureeTotale calcul;
    const QString chemin = QString::fromUtf8(sqlite3_db_filename(etat.BaseCatalogue->Connexion(), "main"));
    double pire = 0;
    for (int essai = 0; essai < 5; ++essai) {
      calcul.Lancer(chemin, requete);
      QElapsedTimer attente;
      attente.start();
      while (attente.elapsed() < 100 + 50 * essai) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      QElapsedTimer chrono;
      chrono.start();
      calcul.Lancer(chemin, requete);
      pire = std::max(pire, Ms(chrono));
    }
    calcul.Abandonner();
    sortie << "total abandonne en cours pour un autre : depart du suivant " << pire << " ms au plus\n";
  }
  return 0;
}
