// The list export on the catalogue of the current directory (a million rows from
// generer_catalogue): the file and the clipboard text beside tunevault-cli lister writing the
// same rows to a file in the same run, with the peak memory each one adds.
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTextStream>
#include <climits>

#include "bench/memoireprocessus.h"
#include "core/demarrage.h"
#include "core/requeteliste.h"
#include "core/utilisateur.h"
#include "mainwindow/exportliste.h"
#include "settings/reglages.h"

namespace {

// Shared by the error report of SansQuestion and by main, so a failed export prints its message
// among the figures.
QTextStream sortie(stdout);

// Answers Cancel: a benchmark never retries.
class SansQuestion : public Utilisateur {
 public:
  bool Question(const QString&, const QString&, SorteQuestion) override { return false; }
  // Returning false gives up after the first failure; the message is printed so that the failed
  // run can be told from a timed one.
  bool ErreurReessayer(const QString& texte, const QString&) override {
    sortie << "echec : " << texte << "\n";
    return false;
  }
  ReponseNomLong ChoisirNomLong(const QString&, const QString&, const QString&) override { return {}; }
  void Progression(const QString&, int) override {}
};

// Ms is elapsed time in milliseconds; HausseKo is how far the peak resident memory rose above the
// level before the action, in the kB of /proc.
struct Mesure {
  double Ms = 0;
  qint64 HausseKo = 0;
};

// VmHWM is a high-water mark, so the peak is reset first; otherwise a larger earlier peak would
// count as this action's. Both the reset and the VmRSS reading stay outside the timed span. With
// 50000 kB before and a peak of 62288 kB, HausseKo is 12288, printed as 12 Mo.
template <typename Action>
Mesure Mesurer(Action action) {
  RemettrePic();
  const qint64 avant = StatutKo("VmRSS:");
  QElapsedTimer chrono;
  chrono.start();
  action();
  Mesure mesure;
  mesure.Ms = chrono.nsecsElapsed() / 1e6;
  mesure.HausseKo = StatutKo("VmHWM:") - avant;
  return mesure;
}

// A file that cannot be opened reads as empty.
QByteArray Contenu(const QString& chemin) {
  QFile fichier(chemin);
  return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

}  // namespace

int main(int argc, char* argv[]) {
  QGuiApplication application(argc, argv);
  const QString cli = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(CHEMIN_CLI);
  const int essais = 3;
  Etat etat;
  Demarrer(etat, [](Etat& e) { LireReglages(e); });
  ChoixListe tout;
  tout.LigneCD = 0;
  const RequeteListe requete = RequeteListeCatalogue(*etat.BaseCatalogue, tout, etat.Formats);
  SansQuestion utilisateur;

  // Starting values that the first measurement replaces: times keep their minimum, memory rises
  // their maximum.
  double lister = 1e18, fichier = 1e18, texte = 1e18, pressePapiers = 1e18;
  qint64 hausseFichier = LLONG_MIN, hausseTexte = LLONG_MIN, hausseCopie = LLONG_MIN;
  for (int essai = 0; essai < essais; ++essai) {
    QElapsedTimer chrono;
    chrono.start();
    QProcess processus;
    processus.setStandardOutputFile(QStringLiteral("lister.txt"));
    // The child inherits the current directory and so works beside the same catalogue. Its time
    // includes starting and ending the process, which the in-process exports do not pay.
    processus.start(cli, {QStringLiteral("lister")});
    // -1 lifts the default limit of 30 seconds, which a large catalogue could exceed.
    if (!processus.waitForFinished(-1) || processus.exitCode() != 0) {
      sortie << "tunevault-cli lister a echoue\n";
      return 1;
    }
    lister = std::min(lister, chrono.nsecsElapsed() / 1e6);

    const Mesure export_ = Mesurer([&] {
      EnregistrerListe(*etat.BaseCatalogue, requete, false, etat.LecteurCD, QStringLiteral("Liste.txt"), utilisateur);
    });
    fichier = std::min(fichier, export_.Ms);
    hausseFichier = std::max(hausseFichier, export_.HausseKo);

    // Declared outside the measured action because the clipboard step and the comparison below
    // still need the text.
    QString copie;
    const Mesure construction =
        Mesurer([&] { copie = CopierListe(*etat.BaseCatalogue, requete, false, etat.LecteurCD); });
    texte = std::min(texte, construction.Ms);
    hausseTexte = std::max(hausseTexte, construction.HausseKo);
    const Mesure remise = Mesurer([&] {
      // Dropping the previous round's text is part of the measured time.
      QGuiApplication::clipboard()->clear();
      QGuiApplication::clipboard()->setText(copie);
    });
    pressePapiers = std::min(pressePapiers, remise.Ms);
    hausseCopie = std::max(hausseCopie, remise.HausseKo);
    if (essai == 0) {
      // Compared in the first round only, outside the measured actions. The copy is a UTF-16
      // QString, so it is converted to UTF-8 before its bytes are set against the file's.
      const QByteArray attendu = Contenu(QStringLiteral("lister.txt"));
      sortie << "lignes : " << attendu.count("\r\n") << ", octets : " << attendu.size()
             << ", fichier identique a lister : " << (Contenu(QStringLiteral("Liste.txt")) == attendu ? "oui" : "NON")
             << ", texte identique : " << (copie.toUtf8() == attendu ? "oui" : "NON") << "\n";
    }
  }
  // The ratio divides the export by the command: 1500 ms against 1000 ms prints 1.5 x lister.
  sortie << "meilleur de " << essais << " essais\n"
         << "  tunevault-cli lister > fichier : " << lister << " ms\n"
         << "  export vers un fichier : " << fichier << " ms (" << fichier / lister << " x lister), pic + "
         << hausseFichier / 1024.0 << " Mo\n"
         << "  texte du presse-papiers : " << texte << " ms, pic + " << hausseTexte / 1024.0 << " Mo\n"
         << "  remise au presse-papiers : " << pressePapiers << " ms, pic + " << hausseCopie / 1024.0 << " Mo\n";
  QFile::remove(QStringLiteral("lister.txt"));
  QFile::remove(QStringLiteral("Liste.txt"));
  return 0;
}
