#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QTest>
#include <cstdio>

#include "core/formatertaille.h"
#include "mainwindow/languefenetres.h"

namespace {

// The variables of the session's locale that a run of the probe is given, all others removed.
const QStringList VariablesLangue = {"LC_ALL", "LANG", "LANGUAGE", "LC_MESSAGES", "LC_NUMERIC", "LC_TIME"};

QString Variable(const char* nom) {
  return qEnvironmentVariableIsSet(nom) ? QString::fromLocal8Bit(qgetenv(nom)) : QStringLiteral("<none>");
}

// The window program's start as main runs it, then what it shows: the default and system
// locales, a size and a date as Qt's file dialogs write them, one of our own sizes, and the
// environment it goes on with, which the C library's locale and the players follow.
int Sonde(int argc, char* argv[]) {
  ChoisirLangueFenetres();
  QCoreApplication application(argc, argv);
  const QDateTime date(QDate(2024, 1, 15), QTime(9, 30));
  const QStringList lignes = {
      QLocale().name(),
      QLocale::system().name(),
      QLocale::system().formattedDataSize(3000000),
      QLocale::system().toString(date, QLocale::ShortFormat),
      FormaterTaille(1572864),
      Variable("LC_ALL"),
      Variable("LANG"),
  };
  std::fputs(lignes.join('\n').toUtf8().constData(), stdout);
  return 0;
}

}  // namespace

class TestLangueFenetres : public QObject {
  Q_OBJECT
 private slots:
  void aSessionNamingNoLanguageGivesFrench_data() {
    QTest::addColumn<QString>("session");
    QTest::addColumn<bool>("francais");
    QTest::newRow("C") << "C" << true;
    QTest::newRow("POSIX") << "POSIX" << true;
    QTest::newRow("C.UTF-8") << "C.UTF-8" << true;
    QTest::newRow("C.utf8") << "C.utf8" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("fr_FR.UTF-8") << "fr_FR.UTF-8" << false;
    QTest::newRow("en_US.UTF-8") << "en_US.UTF-8" << false;
    QTest::newRow("de_DE") << "de_DE" << false;
    QTest::newRow("de_DE@euro") << "de_DE@euro" << false;
  }
  void aSessionNamingNoLanguageGivesFrench() {
    QFETCH(QString, session);
    QFETCH(bool, francais);
    const std::optional<QLocale> langue = LangueFenetres(session);
    QCOMPARE(langue.has_value(), francais);
    if (langue) QCOMPARE(langue->name(), QString("fr_FR"));
  }

  // The program as started under each session: its locales, what Qt's dialogs and our own
  // sizes show, and the environment it leaves to the players it starts.
  void theStartChoosesTheLocale_data() {
    QTest::addColumn<QStringList>("variables");  // NAME=value
    QTest::addColumn<QString>("langue");
    QTest::addColumn<QString>("taille");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("notreTaille");
    const QString fr = "2,86 Mio", frDate = "15/01/2024 09:30";
    QTest::newRow("C") << QStringList{"LANG=C"} << "fr_FR" << fr << frDate << "1,5 Mo";
    QTest::newRow("POSIX") << QStringList{"LANG=POSIX"} << "fr_FR" << fr << frDate << "1,5 Mo";
    QTest::newRow("C.UTF-8") << QStringList{"LANG=C.UTF-8"} << "fr_FR" << fr << frDate << "1,5 Mo";
    QTest::newRow("nothing set") << QStringList{} << "fr_FR" << fr << frDate << "1,5 Mo";
    QTest::newRow("empty LANG") << QStringList{"LANG="} << "fr_FR" << fr << frDate << "1,5 Mo";
    QTest::newRow("LC_ALL=C over a German LANG")
        << QStringList{"LC_ALL=C", "LANG=de_DE.UTF-8"} << "fr_FR" << fr << frDate << "1,5 Mo";
    QTest::newRow("fr_FR.UTF-8") << QStringList{"LANG=fr_FR.UTF-8"} << "fr_FR" << fr << frDate << "1,5 Mo";
    QTest::newRow("en_US.UTF-8") << QStringList{"LANG=en_US.UTF-8"} << "en_US" << "2.86 MiB" << "1/15/24 9:30 AM"
                                 << "1.5 Mo";
    QTest::newRow("de_DE") << QStringList{"LANG=de_DE"} << "de_DE" << "2,86 MiB" << "15.01.24 09:30" << "1,5 Mo";
    QTest::newRow("LC_ALL=en_US.UTF-8 over C")
        << QStringList{"LC_ALL=en_US.UTF-8", "LANG=C"} << "en_US" << "2.86 MiB" << "1/15/24 9:30 AM" << "1.5 Mo";
  }
  void theStartChoosesTheLocale() {
    QFETCH(QStringList, variables);
    QFETCH(QString, langue);
    QFETCH(QString, taille);
    QFETCH(QString, date);
    QFETCH(QString, notreTaille);
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    for (const QString& nom : VariablesLangue) environnement.remove(nom);
    QString lcAll = "<none>", lang = "<none>";
    for (const QString& variable : variables) {
      const QString nom = variable.section('=', 0, 0), valeur = variable.section('=', 1);
      environnement.insert(nom, valeur);
      (nom == "LC_ALL" ? lcAll : lang) = valeur;
    }
    QProcess sonde;
    sonde.setProcessEnvironment(environnement);
    sonde.start(QCoreApplication::applicationFilePath(), {"--sonde"});
    QVERIFY(sonde.waitForFinished(30000));
    QCOMPARE(sonde.exitCode(), 0);
    const QStringList vu = QString::fromUtf8(sonde.readAllStandardOutput()).split('\n');
    QCOMPARE(vu.value(0), langue);
    QCOMPARE(vu.value(1), langue);
    QCOMPARE(vu.value(2), taille);
    QCOMPARE(vu.value(3), date);
    QCOMPARE(vu.value(4), notreTaille);
    QCOMPARE(vu.value(5), lcAll);
    QCOMPARE(vu.value(6), lang);
  }
};

int main(int argc, char* argv[]) {
  if (argc > 1 && qstrcmp(argv[1], "--sonde") == 0) return Sonde(argc, argv);
  QCoreApplication application(argc, argv);
  TestLangueFenetres test;
  return QTest::qExec(&test, argc, argv);
}
#include "test_languefenetres.moc"
