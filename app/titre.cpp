#include "app/titre.h"

#include "app/sortiestandard.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include "core/demarrage.h"
#include "scan/lectureparallele.h"
#include "tags/liretitre.h"

namespace {

// One line: the size, a TAB, the title.
void EcrireLigne(SortieStandard& sortie, const TitreEtTaille& lu) {
  sortie.Ecrire(QByteArray::number(lu.TailleLue) + '\t' + lu.TitreLu.toUtf8() + '\n');
}

// The path LireTitre names the file by: its drive form, or the native path written with
// backslashes when no drive holds it.
QString CheminDonne(Etat& etat, const QString& natif) {
  const QString absolu = QFileInfo(natif).absoluteFilePath();
  if (const auto lecteur = etat.Fso->CheminLecteur(absolu)) return *lecteur;
  return QString(natif).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

// The paths of the arguments in order, "-" standing for the lines of standard input: one
// path a line, a line ended by CR LF loses its CR, an empty line is no path.
class Chemins {
 public:
  Chemins(Etat& etat, const QStringList& arguments) : etat(etat), arguments(arguments) {}

  bool Suivant(LectureParallele::Demande& demande) {
    for (;;) {
      if (entree.isOpen()) {
        if (!entree.atEnd()) {
          QByteArray ligne = entree.readLine();
          if (ligne.endsWith('\n')) ligne.chop(1);
          if (ligne.endsWith('\r')) ligne.chop(1);
          if (!ligne.isEmpty()) return Demander(QString::fromUtf8(ligne), demande);
          continue;
        }
        entree.close();
      }
      if (suivant >= arguments.size()) return false;
      const QString& argument = arguments[suivant++];
      if (argument != QLatin1String("-")) return Demander(argument, demande);
      // Standard input ends once: a second "-" finds nothing more to read.
      entree.open(stdin, QIODevice::ReadOnly);
    }
  }

 private:
  bool Demander(const QString& natif, LectureParallele::Demande& demande) {
    demande.Chemin = CheminDonne(etat, natif);
    demande.Natif = natif;
    return true;
  }

  Etat& etat;
  const QStringList& arguments;
  qsizetype suivant = 0;
  QFile entree;
};

}  // namespace

int Titre(Etat& etat, const QStringList& arguments) {
  QTextStream erreurs(stderr);
  if (arguments.isEmpty()) {
    erreurs << QStringLiteral("Aucun fichier donné : titre FICHIER... ou titre - (chemins sur l'entrée standard)\n");
    return 2;
  }
  SortieStandard sortie;
  // The files are read by several threads and printed in the order they were given; the
  // drive-form names are computed here, on this thread.
  Chemins chemins(etat, arguments);
  LectureParallele(LectureParallele::FilsParDefaut())
      .Lire([&](LectureParallele::Demande& demande) { return chemins.Suivant(demande); },
            [&](const QString&, const TitreEtTaille& lu) {
              EcrireLigne(sortie, lu);
              return true;
            },
            [] { return true; });
  return FinirSortie(sortie);
}
