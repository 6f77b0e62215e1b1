#include "app/titre.h"

#include "app/sortiestandard.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

#include "core/demarrage.h"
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

void Traiter(Etat& etat, const QString& natif, SortieStandard& sortie) {
  EcrireLigne(sortie, LireTitre(CheminDonne(etat, natif), natif));
}

// One path a line; a line ended by CR LF loses its CR, an empty line is no path.
void TraiterEntree(Etat& etat, SortieStandard& sortie) {
  QFile entree;
  if (!entree.open(stdin, QIODevice::ReadOnly)) return;
  while (!entree.atEnd()) {
    QByteArray ligne = entree.readLine();
    if (ligne.endsWith('\n')) ligne.chop(1);
    if (ligne.endsWith('\r')) ligne.chop(1);
    if (!ligne.isEmpty()) Traiter(etat, QString::fromUtf8(ligne), sortie);
  }
}

}  // namespace

int Titre(Etat& etat, const QStringList& arguments) {
  QTextStream erreurs(stderr);
  if (arguments.isEmpty()) {
    erreurs << QStringLiteral("Aucun fichier donné : titre FICHIER... ou titre - (chemins sur l'entrée standard)\n");
    return 2;
  }
  SortieStandard sortie;
  for (const QString& argument : arguments) {
    if (argument == QLatin1String("-")) TraiterEntree(etat, sortie);
    else Traiter(etat, argument, sortie);
  }
  if (!sortie.Vider()) {
    erreurs << QStringLiteral("Écriture impossible sur la sortie standard\n");
    return 1;
  }
  return 0;
}
