#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <thread>

#include "platform/lecteurs/erreures.h"
#include "platform/lecteurs/lecteurs.h"
#include "scan/lectureparallele.h"
#include "scan/tests/arbremixte.h"
#include "tags/lecture.h"

namespace {

struct Lu {
  QString Chemin;
  TitreEtTaille Titre;
};

QString Texte(const Lu& lu) {
  return lu.Chemin + " | " + QString::number(lu.Titre.TailleLue) + " | " + lu.Titre.TitreLu;
}

QStringList Textes(const QList<Lu>& lus) {
  QStringList textes;
  for (const Lu& lu : lus) textes << Texte(lu);
  return textes;
}

// Counts the reads under way, to show that none is left once a reading has returned.
struct Compteurs {
  std::atomic<int> commences{0};
  std::atomic<int> enCours{0};
};

LectureParallele::Lecteur Compte(Compteurs& compteurs, LectureParallele::Lecteur lire = LireTitre) {
  return [&compteurs, lire](const QString& chemin, const QString& natif) {
    ++compteurs.commences;
    ++compteurs.enCours;
    struct Fin {
      Compteurs& c;
      ~Fin() { --c.enCours; }
    } fin{compteurs};
    return lire(chemin, natif);
  };
}

}  // namespace

class TestLectureParallele : public QObject {
  Q_OBJECT

  QTemporaryDir dossier;
  QList<LectureParallele::Demande> demandes;

  QList<Lu> LireTout(const LectureParallele& lecture, const QList<LectureParallele::Demande>& liste,
                     bool* complet = nullptr) {
    QList<Lu> lus;
    qsizetype suivant = 0;
    const bool fini = lecture.Lire(
        [&](LectureParallele::Demande& demande) {
          if (suivant >= liste.size()) return false;
          demande = liste[suivant++];
          return true;
        },
        [&](const QString& chemin, const TitreEtTaille& lu) {
          lus.append({chemin, lu});
          return true;
        },
        [] { return true; });
    if (complet) *complet = fini;
    return lus;
  }

  // What LireTitre gives, one file after the other.
  QList<Lu> Attendus() {
    QList<Lu> lus;
    for (const LectureParallele::Demande& d : demandes)
      lus.append({d.Chemin, d.Natif ? LireTitre(d.Chemin, *d.Natif) : TitreEtTaille{TitreErreur, -1}});
    return lus;
  }

 private slots:
  // Every path of the mixed tree, interleaved across its folders so that neighbours differ
  // in kind, with a line that names no file and a file that is missing.
  void initTestCase() {
    QVERIFY(dossier.isValid());
    QStringList relatifs = RemplirArbreMixte(dossier.path(), 40);
    relatifs.sort();
    // Every 7th path first, and so on: neighbouring paths are of different kinds and sizes.
    for (int depart = 0; depart < 7; ++depart)
      for (qsizetype i = depart; i < relatifs.size(); i += 7)
        demandes.append({"G:\\" + QString(relatifs[i]).replace('/', '\\'), dossier.filePath(relatifs[i])});
    demandes.insert(5, {"G:\\ailleurs\\aucun.mp3", std::nullopt});
    demandes.insert(9, {"G:\\absent.mp3", dossier.filePath("absent.mp3")});
    QVERIFY(demandes.size() > 500);
  }

  void sameResultsInInputOrder_data() {
    QTest::addColumn<int>("fils");
    QTest::newRow("one thread") << 1;
    QTest::newRow("two threads") << 2;
    QTest::newRow("eight threads") << 8;
    QTest::newRow("as for a fixed drive") << LectureParallele::FilsPourLecteur(LecteurFixe);
    QTest::newRow("the most") << 32;
  }
  void sameResultsInInputOrder() {
    QFETCH(int, fils);
    const QStringList attendus = Textes(Attendus());
    QVERIFY2(attendus.filter("@//erreur").size() >= 2 * 40, qPrintable(attendus.filter("@//erreur").join("\n")));
    bool complet = false;
    QCOMPARE(Textes(LireTout(LectureParallele(fils), demandes, &complet)), attendus);
    QVERIFY(complet);
  }

  // A source still being filled (a walk) that often has nothing yet: the same results in
  // the same order, the source allowed to wait only while nothing is being read, and the
  // window's call made while it has nothing for long.
  void sourceWithNothingYet_data() {
    QTest::addColumn<int>("fils");
    QTest::addColumn<int>("pause");  // every how many calls the source has nothing, 0: a long wait once
    QTest::newRow("one thread, every third call") << 1 << 3;
    QTest::newRow("eight threads, every third call") << 8 << 3;
    QTest::newRow("eight threads, every call but one in two") << 8 << 2;
    QTest::newRow("eight threads, a long wait") << 8 << 0;
  }
  void sourceWithNothingYet() {
    QFETCH(int, fils);
    QFETCH(int, pause);
    using Offre = LectureParallele::Offre;
    qsizetype suivant = 0, recus = 0, appels = 0, attentesIndues = 0, patiences = 0;
    QElapsedTimer longue;
    QList<Lu> lus;
    const bool fini = LectureParallele(fils, LireTitre, 5).Lire(
        LectureParallele::SourceEnCours([&](LectureParallele::Demande& demande, bool attendre) {
          ++appels;
          if (attendre && suivant != recus) ++attentesIndues;
          if (suivant >= demandes.size()) return Offre::Fin;
          if (pause == 0 && suivant == 100) {
            // Nothing for 60 ms, whoever asks: the window must be served meanwhile.
            if (!longue.isValid()) longue.start();
            if (longue.elapsed() < 60) return Offre::PasEncore;
          } else if (pause > 0 && appels % pause == 0) {
            return Offre::PasEncore;
          }
          demande = demandes[suivant++];
          return Offre::Chemin;
        }),
        [&](const QString& chemin, const TitreEtTaille& lu) {
          ++recus;
          lus.append({chemin, lu});
          return true;
        },
        [&] {
          ++patiences;
          return true;
        });
    QVERIFY(fini);
    QCOMPARE(Textes(lus), Textes(Attendus()));
    QCOMPARE(attentesIndues, 0);
    if (pause == 0) QVERIFY2(patiences >= 3, qPrintable(QString::number(patiences)));
  }

  void threadCountFollowsTheDrive() {
    QCOMPARE(LectureParallele::FilsPourLecteur(LecteurCdrom), 1);
    const int attendu = std::clamp(2 * int(std::thread::hardware_concurrency()), 2, 32);
    for (int type : {LecteurFixe, LecteurAmovible, LecteurReseau}) QCOMPARE(LectureParallele::FilsPourLecteur(type), attendu);
    QCOMPARE(LectureParallele::FilsParDefaut(), attendu);
    QCOMPARE(LectureParallele(0).Fils(), 1);
    QCOMPARE(LectureParallele(100).Fils(), 32);
  }

  // One thread reads on the calling thread, each file just before its result is taken.
  void oneThreadReadsInTurnOnTheCallingThread() {
    QStringList journal;
    const auto appelant = std::this_thread::get_id();
    bool memeFil = true;
    const LectureParallele lecture(1, [&](const QString& chemin, const QString& natif) {
      memeFil = memeFil && std::this_thread::get_id() == appelant;
      journal << "lire " + chemin;
      return LireTitre(chemin, natif);
    });
    qsizetype suivant = 0;
    lecture.Lire(
        [&](LectureParallele::Demande& demande) {
          if (suivant >= 20) return false;
          demande = demandes[suivant++];
          journal << "donner " + demande.Chemin;
          return true;
        },
        [&](const QString& chemin, const TitreEtTaille&) {
          journal << "recevoir " + chemin;
          return true;
        },
        [&] {
          journal << "patienter";
          return true;
        });
    QStringList attendu;
    for (qsizetype i = 0; i < 20; ++i) {
      attendu << "donner " + demandes[i].Chemin;
      if (demandes[i].Natif) attendu << "lire " + demandes[i].Chemin;
      attendu << "recevoir " + demandes[i].Chemin;
    }
    QCOMPARE(journal, attendu);
    QVERIFY(memeFil);
  }

  // Paths are taken from the source only as far ahead as the read-ahead allows.
  void readAheadIsBounded() {
    Compteurs compteurs;
    const LectureParallele lecture(8, Compte(compteurs));
    qsizetype donnes = 0, recus = 0, ecartMax = 0;
    lecture.Lire(
        [&](LectureParallele::Demande& demande) {
          if (donnes >= 20 * demandes.size()) return false;
          demande = demandes[donnes++ % demandes.size()];
          ecartMax = std::max(ecartMax, donnes - recus);
          return true;
        },
        [&](const QString&, const TitreEtTaille&) {
          ++recus;
          return true;
        },
        [] { return true; });
    QCOMPARE(recus, 20 * demandes.size());
    QVERIFY2(ecartMax <= lecture.Avance(), qPrintable(QString::number(ecartMax)));
    QCOMPARE(compteurs.enCours.load(), 0);
  }

  // A stop asked by the receiver or while waiting: no result comes after it, no worker
  // still reads once the reading returned, and at most the read-ahead was read past it.
  void stopLeavesNoWorker_data() {
    QTest::addColumn<int>("fils");
    QTest::addColumn<bool>("enAttente");
    QTest::newRow("receiver, one thread") << 1 << false;
    QTest::newRow("receiver, eight threads") << 8 << false;
    QTest::newRow("while waiting, eight threads") << 8 << true;
  }
  void stopLeavesNoWorker() {
    QFETCH(int, fils);
    QFETCH(bool, enAttente);
    constexpr int Arret = 100;
    Compteurs compteurs;
    // In the waiting case the file after the stop point holds its reader until the wait stops.
    std::atomic<bool> libere{false};
    const QString retenu = demandes[Arret].Chemin;
    const LectureParallele lecture(fils, Compte(compteurs, [&](const QString& chemin, const QString& natif) {
      if (enAttente && chemin == retenu)
        while (!libere) std::this_thread::yield();
      return LireTitre(chemin, natif);
    }));
    qsizetype donnes = 0;
    int recus = 0, recusApresArret = 0, attentes = 0;
    bool arrete = false;
    const bool complet = lecture.Lire(
        [&](LectureParallele::Demande& demande) {
          demande = demandes[donnes++ % demandes.size()];
          return true;
        },
        [&](const QString&, const TitreEtTaille&) {
          if (arrete) ++recusApresArret;
          ++recus;
          arrete = !enAttente && recus == Arret;
          return !arrete;
        },
        [&] {
          ++attentes;
          if (!enAttente || recus != Arret) return true;
          libere = true;
          arrete = true;
          return false;
        });
    QVERIFY(!complet);
    QCOMPARE(recus, Arret);
    QCOMPARE(recusApresArret, 0);
    QCOMPARE(compteurs.enCours.load(), 0);
    QVERIFY(donnes <= Arret + lecture.Avance());
    QVERIFY(compteurs.commences <= Arret + lecture.Avance());
    if (enAttente) QVERIFY(attentes >= 1);
  }

  // A reader's failure reaches the calling thread when its path's turn comes, after every
  // result before it and none after.
  void readerFailureComesInOrder_data() {
    QTest::addColumn<int>("fils");
    QTest::newRow("one thread") << 1;
    QTest::newRow("eight threads") << 8;
  }
  void readerFailureComesInOrder() {
    QFETCH(int, fils);
    constexpr int Panne = 37;
    const QString enPanne = demandes[Panne].Chemin;
    QVERIFY(demandes[Panne].Natif);
    Compteurs compteurs;
    const LectureParallele lecture(fils, Compte(compteurs, [&](const QString& chemin, const QString& natif) {
      if (chemin == enPanne) throw ErreurES(DisqueNonPret, DescriptionErreurES(DisqueNonPret));
      return LireTitre(chemin, natif);
    }));
    QList<Lu> avant;
    qsizetype suivant = 0;
    QString description;
    try {
      lecture.Lire(
          [&](LectureParallele::Demande& demande) {
            if (suivant >= demandes.size()) return false;
            demande = demandes[suivant++];
            return true;
          },
          [&](const QString& chemin, const TitreEtTaille& lu) {
            avant.append({chemin, lu});
            return true;
          },
          [] { return true; });
      QFAIL("the failure was lost");
    } catch (const ErreurES& erreur) {
      description = erreur.Description;
    }
    QCOMPARE(description, DescriptionErreurES(DisqueNonPret));
    QCOMPARE(compteurs.enCours.load(), 0);
    QCOMPARE(Textes(avant), Textes(Attendus().mid(0, Panne)));
  }
};

QTEST_GUILESS_MAIN(TestLectureParallele)
#include "test_lectureparallele.moc"
