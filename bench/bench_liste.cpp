// The track list in the main window (offscreen) on the catalogue of the current directory:
// the whole catalogue, a search, one CD, scrolling to the end, and the memory it takes.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextStream>
#include <QToolButton>

#include "bench/fenetrebanc.h"
#include "core/demarrage.h"
#include "core/modelemorceaux.h"
#include "core/requeteliste.h"
#include "lecture/selecteurformatsfenetre.h"
#include "mainwindow/frmmp3.h"
#include "mainwindow/lancement.h"
#include "mainwindow/listemorceaux.h"
#include "platform/sqlite/requete.h"

namespace {

QTextStream sortie(stdout);

double Ms(const QElapsedTimer& chrono) { return chrono.nsecsElapsed() / 1e6; }

// What it takes until the list is painted with its first screen and the count is written.
template <typename Action>
void Mesurer(const char* nom, FrmMP3& fenetre, Action action) {
  QElapsedTimer chrono;
  chrono.start();
  action();
  QCoreApplication::sendPostedEvents();
  fenetre.DBList2->viewport()->repaint();
  const double ms = Ms(chrono);
  sortie << nom << " : " << ms << " ms, compteur \"" << fenetre.Label1->text() << "\", premier \""
         << fenetre.Data1->index(0).data().toString() << "\"\n";
  sortie.flush();
}

QString Memoire() {
  QFile statut("/proc/self/status");
  statut.open(QIODevice::ReadOnly);
  for (const QByteArray& ligne : statut.readAll().split('\n'))
    if (ligne.startsWith("VmRSS") || ligne.startsWith("VmHWM")) return QString::fromLatin1(ligne.simplified());
  return {};
}

// Drags the scroll bar to the end in steps, letting events run between them as a user's drag
// would; the longest step is the longest pause the window shows.
void Defiler(FrmMP3& fenetre, const char* nom) {
  QScrollBar* barre = fenetre.DBList2->verticalScrollBar();
  double pire = 0;
  QElapsedTimer total;
  total.start();
  const int pas = 400;
  for (int i = 0; i <= pas; ++i) {
    QElapsedTimer chrono;
    chrono.start();
    barre->setValue(static_cast<int>(static_cast<qint64>(barre->maximum()) * i / pas));
    fenetre.DBList2->viewport()->repaint();
    QCoreApplication::processEvents();
    pire = std::max(pire, Ms(chrono));
    if (qEnvironmentVariableIsSet("BENCH_DETAIL") && Ms(chrono) > 20) sortie << "  pas " << i << " : " << Ms(chrono) << " ms\n";
  }
  const QModelIndex bas = fenetre.DBList2->indexAt(QPoint(5, fenetre.DBList2->viewport()->height() - 5));
  sortie << nom << " : " << pas << " pas en " << Ms(total) << " ms, pause la plus longue " << pire
         << " ms, rang visible en bas " << bas.row() << " \"" << bas.data().toString() << "\"\n";
  sortie.flush();
}

// Lets events run, as an idle window does, until every row of the list is placed: the
// whole walk, and the longest time it kept the window from its events.
void Placer(FrmMP3& fenetre, const char* nom) {
  QElapsedTimer total;
  total.start();
  const double pire = PlusLonguePause([&] { return !fenetre.Data1->ChargementTermine(); });
  sortie << nom << " : " << Ms(total) << " ms, pause la plus longue " << pire << " ms\n";
  sortie.flush();
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  const QString cd = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Album 1501");
  Etat etat;
  FrmMP3 fenetre(etat);
  if (!PreparerFenetreBanc(etat, fenetre)) return 1;

  {
    // The two halves of the first screen: the count, then the rows of the first slice.
    ChoixListe tout;
    tout.LigneCD = 0;
    const RequeteListe requete = RequeteListeCatalogue(*etat.BaseCatalogue, tout, etat.Formats);
    QElapsedTimer chrono;
    chrono.start();
    const qint64 nombre = Requete(*etat.BaseCatalogue, requete.Compte(), requete.Valeurs).Entier(0);
    sortie << "  compte seul (" << nombre << ") : " << Ms(chrono) << " ms\n";
    chrono.restart();
    Requete premiers(*etat.BaseCatalogue, requete.Selection("Nom") + " LIMIT 40", requete.Valeurs);
    sortie << "  40 premiers titres seuls : " << Ms(chrono) << " ms\n";
  }
  Mesurer("catalogue entier, tri par titre", fenetre, [&] { fenetre.List1->setCurrentRow(0); });
  Defiler(fenetre, "defilement jusqu'a la fin, aussitot");
  fenetre.Data1->AttendreChargement();
  Defiler(fenetre, "defilement jusqu'a la fin, rangs charges");
  sortie << "memoire, liste du million affichee : " << Memoire() << "\n";

  Mesurer("recherche \"rock\"", fenetre, [&] {
    fenetre.ComboRech->setEditText(QStringLiteral("rock"));
    fenetre.Command1->click();
  });
  fenetre.ComboRech->setEditText(QString());
  const int ligne = static_cast<int>(fenetre.List1->findItems(cd, Qt::MatchExactly).value(0) ? fenetre.List1->row(fenetre.List1->findItems(cd, Qt::MatchExactly).first()) : 1);
  Mesurer("un CD", fenetre, [&] { fenetre.List1->setCurrentRow(ligne); });
  for (const int tri : {1, 2, 3}) {
    QRadioButton* option = tri == 1 ? fenetre.Option1 : tri == 2 ? fenetre.Option2 : fenetre.Option3;
    option->setChecked(true);
    fenetre.List1->setCurrentRow(-1);
    fenetre.List1->setCurrentRow(0);
    Placer(fenetre, tri == 1 ? "  tous les rangs places, tri par titre" : tri == 2 ? "  tous les rangs places, tri par chemin"
                                                                                   : "  tous les rangs places, tri par taille");
  }
  fenetre.Option1->setChecked(true);
  fenetre.ComboRech->setEditText(QStringLiteral("rock"));
  fenetre.Command1->click();
  Placer(fenetre, "  tous les rangs places, recherche \"rock\"");
  sortie << "memoire en fin : " << Memoire() << "\n";
  return 0;
}
