/*
 * Checks when Avancer and Signaler call the user's progress function, with what text, and what
 * they return. The tests share one cancel flag and one log, which init clears; its recorder logs
 * calls as text|percentage, and a test drives an Avancement built on these members and compares
 * the log. The interval decides whether time alone causes a call: under Jamais a step calls when
 * the percentage moves, under Toujours at each step.
 */
#include <QTest>
#include <atomic>

#include "core/avancement.h"
#include "testsupport/utilisateurscripte.h"

namespace {

// An interval that never passes during a test, and one that has always passed.
constexpr qint64 Jamais = 3600000;
constexpr qint64 Toujours = 0;

}  // namespace

// When the user is called, with which text and percentage, and when the cancel is seen.
class TestAvancement : public QObject {
  Q_OBJECT

  std::atomic<int> abandon = 0;
  UtilisateurScripte utilisateur;
  QStringList appels;  // "text|percentage", in order

 private slots:
  // Qt Test runs this before each data row too, so no call or cancel passes from one row to the
  // next. The recorder is set again because abandonLuApresChaquePas replaces it.
  void init() {
    abandon = 0;
    appels.clear();
    utilisateur.SurProgression = [this](const QString& texte, int pourcentage) {
      appels << texte + QLatin1Char('|') + QString::number(pourcentage);
    };
  }

  void pas_data() {
    QTest::addColumn<qint64>("intervalle");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("pourcentage");
    QTest::addColumn<QString>("debut");
    QTest::addColumn<QList<int>>("pas");
    QTest::addColumn<QStringList>("attendus");

    // The percentage starts at 0, so the two steps at 0 move nothing and the three at 1 call once:
    // seven steps, three calls.
    QTest::newRow("a call each time the percentage moves")
        << Jamais << "Analyse 0%" << 0 << "Analyse" << QList<int>{0, 0, 1, 1, 1, 7, 100}
        << QStringList{"Analyse 1%|1", "Analyse 7%|7", "Analyse 100%|100"};
    QTest::newRow("a percentage going back moves too")
        << Jamais << "Analyse 0%" << 0 << "Analyse" << QList<int>{5, 3}
        << QStringList{"Analyse 5%|5", "Analyse 3%|3"};
    QTest::newRow("the interval passed repeats what is shown")
        << Toujours << "Analyse 0%" << 0 << "Analyse" << QList<int>{0, 0, 3, 3}
        << QStringList{"Analyse 0%|0", "Analyse 0%|0", "Analyse 3%|3", "Analyse 3%|3"};
    // A step of -1 leaves the last known percentage in place: after 2 and -1, the final 2 is no
    // move and makes no second call.
    QTest::newRow("no percentage yet moves nothing")
        << Jamais << "Lecture" << -1 << "Analyse" << QList<int>{-1, -1, 2, -1, 2}
        << QStringList{"Analyse 2%|2"};
    QTest::newRow("no percentage yet keeps the first text")
        << Toujours << "Lecture" << -1 << "Analyse" << QList<int>{-1, 2, -1}
        << QStringList{"Lecture|-1", "Analyse 2%|2", "Analyse 2%|2"};
    QTest::newRow("without a beginning the text stays")
        << Jamais << "Copie de D:\\a.mp3" << 10 << "" << QList<int>{10, 10, 11, 40, 40}
        << QStringList{"Copie de D:\\a.mp3|11", "Copie de D:\\a.mp3|40"};
  }
  void pas() {
    QFETCH(qint64, intervalle);
    QFETCH(QString, texte);
    QFETCH(int, pourcentage);
    QFETCH(QString, debut);
    QFETCH(QList<int>, pas);
    QFETCH(QStringList, attendus);
    Avancement avancement(abandon, utilisateur, texte, pourcentage, debut, intervalle);
    for (const int p : pas) QVERIFY(avancement.Avancer(p));
    QCOMPARE(appels, attendus);
  }

  void signalerAppelleAussitot() {
    Avancement avancement(abandon, utilisateur, QStringLiteral("Copie"), 25, {}, Jamais);
    QVERIFY(avancement.Signaler());
    // Signaler has just shown 25 and the interval has not passed, so this step adds no call.
    QVERIFY(avancement.Avancer(25));
    QCOMPARE(appels, QStringList{"Copie|25"});
  }

  void abandonLuApresChaquePas() {
    Avancement avancement(abandon, utilisateur, QStringLiteral("Analyse 0%"), 0, QStringLiteral("Analyse"), Jamais);
    // Cancelled while the call lets the window's events run.
    utilisateur.SurProgression = [this](const QString& texte, int pourcentage) {
      appels << texte + QLatin1Char('|') + QString::number(pourcentage);
      abandon = 1;
    };
    // The flag is set during the call and this same step already returns false, so it is read
    // after the user returns.
    QVERIFY(!avancement.Avancer(4));
    QCOMPARE(appels, QStringList{"Analyse 4%|4"});
    // Seen even by a step that calls nobody.
    QVERIFY(!avancement.Avancer(4));
    QVERIFY(!avancement.Avancer(-1));
    QVERIFY(!avancement.Signaler());
    // The second entry comes from Signaler, which calls the user even once cancelled.
    QCOMPARE(appels.size(), 2);
  }

  void intervalleEcoule() {
    Avancement avancement(abandon, utilisateur, QStringLiteral("Copie"), 0, {}, 100);
    QTest::qSleep(300);
    QVERIFY(avancement.Reste() <= -200);
    QVERIFY(avancement.Avancer(0));
    QCOMPARE(appels, QStringList{"Copie|0"});
    QTest::qSleep(300);
    avancement.Repartir();
    // Without the restart, the second sleep would leave at most 100 - 300 = -200.
    QVERIFY(avancement.Reste() > -200);
    QCOMPARE(appels.size(), 1);
  }

  void resteAvantLIntervalle() {
    const Avancement avancement(abandon, utilisateur, QStringLiteral("Copie"), 0, {}, Jamais);
    QVERIFY(avancement.Reste() > 0);
    QVERIFY(avancement.Reste() <= Jamais);
  }

  void pourcentageFait() {
    QCOMPARE(PourcentageFait(0, 0), 0);
    // A total of zero gives 0 instead of a division; below, 200 / 3 is cut to 66, not rounded to
    // 67.
    QCOMPARE(PourcentageFait(5, 0), 0);
    QCOMPARE(PourcentageFait(1, 3), 33);
    QCOMPARE(PourcentageFait(2, 3), 66);
    QCOMPARE(PourcentageFait(3, 3), 100);
    QCOMPARE(PourcentageFait(3000000000LL, 6000000000LL), 50);
    QCOMPARE(TexteAvancement(QStringLiteral("Filtrage..."), 42), QStringLiteral("Filtrage... 42%"));
  }
};

QTEST_GUILESS_MAIN(TestAvancement)
#include "test_avancement.moc"
