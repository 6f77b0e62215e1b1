#include <QTest>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "scan/listagesenavance.h"

namespace {

struct Refus {
  QString Chemin;
};

// A tree made up from the paths themselves: "R" has `largeur` subfolders "R\0".."R\n", each
// of them as many, down to `profondeur` levels, and every folder one file named after it.
struct Arbre {
  int largeur = 4, profondeur = 3;
  QString refuse;          // this folder's listing fails
  int pauseMs = 0;         // each listing takes this long
  std::mutex garde;
  std::map<QString, int> appels;  // listings made, by folder
  std::atomic<int> enCours{0};

  DossierLecteur Lister(const QString& chemin) {
    ++enCours;
    struct Fin {
      std::atomic<int>& n;
      ~Fin() { --n; }
    } fin{enCours};
    {
      const std::lock_guard verrou(garde);
      ++appels[chemin];
    }
    if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    if (chemin == refuse) throw Refus{chemin};
    DossierLecteur dossier;
    dossier.Chemin = chemin;
    dossier.Fichiers << chemin.section('\\', -1) + ".mp3";
    if (chemin.count('\\') < profondeur)
      for (int i = 0; i < largeur; ++i) dossier.SousDossiers << QString::number(i);
    return dossier;
  }
  ListagesEnAvance::Lister Listeur() {
    return [this](const QString& chemin) { return DossierListe{Lister(chemin), {}}; };
  }
};

QString Texte(const DossierLecteur& d) {
  return d.Chemin + " | " + d.Fichiers.join(',') + " | " + d.SousDossiers.join(',');
}

// The walk as ListerFichiers makes it: a folder, then its subfolders asked ahead, then each
// of them in turn, depth first. Failed folders are marked and passed by.
void Parcourir(ListagesEnAvance& avance, const QString& chemin, QStringList& vus) {
  DossierLecteur dossier;
  try {
    dossier = avance.Prendre(chemin).Dossier;
  } catch (const Refus& refus) {
    vus << "refus " + refus.Chemin;
    return;
  }
  vus << Texte(dossier);
  QStringList sous;
  for (const QString& nom : dossier.SousDossiers) sous << chemin + '\\' + nom;
  avance.Demander(sous);
  for (const QString& s : sous) Parcourir(avance, s, vus);
}

}  // namespace

// Folders listed ahead by several threads give the walk exactly what it would have listed
// itself, each folder once, and an error where that folder's listing failed.
class TestListagesEnAvance : public QObject {
  Q_OBJECT

 private slots:
  void givesTheWalkWhatItWouldHaveListed_data() {
    QTest::addColumn<int>("fils");
    QTest::addColumn<int>("plafond");
    QTest::addColumn<QString>("refuse");
    QTest::newRow("no thread") << 0 << 256 << "";
    QTest::newRow("one thread") << 1 << 256 << "";
    QTest::newRow("eight threads") << 8 << 256 << "";
    QTest::newRow("eight threads, one folder ahead at most") << 8 << 1 << "";
    QTest::newRow("eight threads, three ahead at most") << 8 << 3 << "";
    QTest::newRow("a folder's listing fails") << 8 << 256 << "R\\2\\1";
    QTest::newRow("the first listing fails") << 8 << 256 << "R";
  }
  void givesTheWalkWhatItWouldHaveListed() {
    QFETCH(int, fils);
    QFETCH(int, plafond);
    QFETCH(QString, refuse);
    Arbre attendu;
    attendu.refuse = refuse;
    QStringList seul;
    {
      ListagesEnAvance sansFils(attendu.Listeur(), 0);
      Parcourir(sansFils, "R", seul);
    }
    QCOMPARE(seul.size(), refuse == "R" ? 1 : 1 + 4 + 16 + 64 - (refuse.isEmpty() ? 0 : 4));

    Arbre arbre;
    arbre.refuse = refuse;
    QStringList vus;
    {
      ListagesEnAvance avance(arbre.Listeur(), fils, size_t(plafond));
      Parcourir(avance, "R", vus);
    }
    QCOMPARE(vus, seul);
    QCOMPARE(arbre.enCours.load(), 0);
    // Every folder the walk entered listed once, by a thread or by the walk, never twice.
    QCOMPARE(arbre.appels.size(), attendu.appels.size());
    for (const auto& [chemin, appels] : arbre.appels) QVERIFY2(appels == 1, qPrintable(chemin));
  }

  // Folders still asked when the walk ends (a cancel) are left: each thread finishes the one
  // it lists, and none runs once the listings are gone.
  void stopsWithFoldersStillAsked() {
    Arbre arbre;
    arbre.pauseMs = 20;
    {
      ListagesEnAvance avance(arbre.Listeur(), 4);
      QStringList beaucoup;
      for (int i = 0; i < 200; ++i) beaucoup << "R\\" + QString::number(i);
      avance.Demander(beaucoup);
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    QCOMPARE(arbre.enCours.load(), 0);
    QVERIFY2(arbre.appels.size() < 200, qPrintable(QString::number(arbre.appels.size())));
  }

  // A folder never asked, or asked twice, is still listed once when the walk takes it.
  void takesFoldersNeverAskedOrAskedTwice() {
    Arbre arbre;
    ListagesEnAvance avance(arbre.Listeur(), 2);
    QCOMPARE(Texte(avance.Prendre("R\\1").Dossier), QString("R\\1 | 1.mp3 | 0,1,2,3"));
    avance.Demander({"R\\2", "R\\2"});
    avance.Demander({"R\\2"});
    QCOMPARE(Texte(avance.Prendre("R\\2").Dossier), QString("R\\2 | 2.mp3 | 0,1,2,3"));
    QCOMPARE(arbre.appels["R\\2"], 1);
  }
};

QTEST_GUILESS_MAIN(TestListagesEnAvance)
#include "test_listagesenavance.moc"
