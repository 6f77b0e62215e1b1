// The help reader under AddressSanitizer and UBSan: the shipped help file, every truncation
// of it, mutated copies and hostile texts. Every run must give a document that lays out; a sanitizer
// report aborts the run and the death callback names the case.
#include <signal.h>
#include <unistd.h>

#include <QFile>
#include <QTextDocument>
#include <QtTest>
#include <cstdio>
#include <cstring>
#include <random>

#include "help/lecteurrtf.h"
#include "testsupport/gardecas.h"

extern "C" const char* __asan_default_options() { return "detect_leaks=1:halt_on_error=1"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

namespace {

QByteArray Aide() {
  QFile fichier(QStringLiteral(DOSSIER_DATA "/") + NomFichierAide);
  if (!fichier.open(QIODevice::ReadOnly)) qFatal("the shipped help file cannot be read");
  return fichier.readAll();
}

// What a mutation writes: the bytes the reader gives meaning to, and any byte.
const QByteArray Speciaux = "{}\\'*;-0123456789 ubinfsc";

}  // namespace

class TestRobustesseRtf : public QObject {
  Q_OBJECT

  int executions = 0;

  // One run of the reader, its document laid out as the help window lays it out; the text
  // it gives back.
  QString Executer(QByteArrayView octets) {
    ++executions;
    QTextDocument document;
    alarm(10);
    LireRtf(octets, document);
    document.setTextWidth(523);
    (void)document.size();
    alarm(0);
    return document.toPlainText();
  }

  void Cas(const char* sorte, qint64 numero) {
    snprintf(GardeCas::Courant, sizeof GardeCas::Courant, "%s %lld", sorte, static_cast<long long>(numero));
  }

 private slots:
  void initTestCase() {
    GardeCas::Installer("test_robustesse_rtf", "LireRtf");
  }

  void wholeFile() {
    const QByteArray aide = Aide();
    Cas("whole file", aide.size());
    QVERIFY(Executer(aide).startsWith("Aide de Tunevault Audio"));
  }

  // Every length from the whole file down to nothing.
  void truncations() {
    const QByteArray aide = Aide();
    const qsizetype complet = Executer(aide).size();
    for (qsizetype l = aide.size(); l >= 0; --l) {
      Cas("truncation at", l);
      // A cut file shows at most what the whole one shows, plus the stand-in of a cut \u.
      QVERIFY2(Executer(QByteArrayView(aide).first(l)).size() <= complet + 1, GardeCas::Courant);
    }
  }

  void mutations() {
    const QByteArray aide = Aide();
    std::mt19937 alea(20261218);
    // RTF_MUTANTS runs more of them by hand.
    const int mutants =
        qEnvironmentVariableIntValue("RTF_MUTANTS") > 0 ? qEnvironmentVariableIntValue("RTF_MUTANTS") : 3000;
    for (int essai = 0; essai < mutants; ++essai) {
      QByteArray mutant = aide;
      const int changements = 1 + alea() % 8;
      for (int c = 0; c < changements && !mutant.isEmpty(); ++c) {
        const qsizetype position = alea() % mutant.size();
        switch (alea() % 4) {
          case 0:
            mutant[position] = char(alea());
            break;
          case 1:
            mutant[position] = Speciaux[alea() % Speciaux.size()];
            break;
          case 2:
            mutant.remove(position, 1 + alea() % 16);
            break;
          default:
            mutant.insert(position, mutant.mid(alea() % mutant.size(), 1 + alea() % 64));
            break;
        }
      }
      Cas("mutant", essai);
      Executer(mutant);
    }
  }

  void hostile_data() {
    QTest::addColumn<QByteArray>("octets");
    QTest::newRow("open braces") << "{\\rtf1 " + QByteArray(1000000, '{');
    QTest::newRow("close braces") << "{\\rtf1 " + QByteArray(1000000, '}') + "x";
    QTest::newRow("braces in turn") << "{\\rtf1 " + QByteArray("{}").repeated(300000);
    QTest::newRow("binary past the end") << QByteArray("{\\rtf1 \\bin9223372036854775807 x");
    QTest::newRow("binary of every size") << QByteArray("{\\rtf1 \\bin2147483648 \\bin-2147483649 \\bin0 x}");
    QTest::newRow("numbers of a thousand digits")
        << "{\\rtf1 \\fs" + QByteArray(1000, '9') + " \\u-" + QByteArray(1000, '9') + " x}";
    QTest::newRow("word of a thousand letters") << "{\\rtf1 \\" + QByteArray(1000, 'b') + " x}";
    QTest::newRow("colour table without end") << "{\\rtf1{\\colortbl" + QByteArray("\\red999999;").repeated(100000);
    QTest::newRow("colour index of the last entry")
        << "{\\rtf1{\\colortbl" + QByteArray(";").repeated(300) + "}\\cf256 x\\cf257 y}";
    QTest::newRow("stand-in skip never met") << "{\\rtf1\\uc10 " + QByteArray("\\u233").repeated(100000);
    QTest::newRow("ends on a backslash") << QByteArray("{\\rtf1 \\");
    QTest::newRow("ends on a hex escape") << QByteArray("{\\rtf1 \\'");
    QTest::newRow("ends on a minus") << QByteArray("{\\rtf1 \\fs-");
    QTest::newRow("zero bytes") << "{\\rtf1 " + QByteArray(5000, '\0');
    QTest::newRow("paragraphs") << "{\\rtf1 " + QByteArray("\\par").repeated(100000);
  }
  void hostile() {
    QFETCH(QByteArray, octets);
    snprintf(GardeCas::Courant, sizeof GardeCas::Courant, "hostile \"%s\"", QTest::currentDataTag());
    Executer(octets);
  }

  void cleanupTestCase() { qInfo("%d runs of LireRtf", executions); }
};

QTEST_MAIN(TestRobustesseRtf)
#include "test_robustesse_rtf.moc"
