/*
 * Sends to stderr what a dialog would show, CR LF breaks turned into spaces, and bounds a wait by
 * AttenteMaxMs.
 */
#include "app/utilisateurcommande.h"

#include <QTextStream>

namespace {

QString SurUneLigne(const QString& texte) { return QString(texte).replace(QStringLiteral("\r\n"), QStringLiteral(" ")); }

}  // namespace

bool UtilisateurCommande::ErreurReessayer(const QString& texte, const QString& titre) {
  QTextStream(stderr) << titre << " " << SurUneLigne(texte) << "\n";
  return false;
}

bool UtilisateurCommande::Attendre(const QString& texte, qint64 attenteMs) {
  QTextStream erreurs(stderr);
  // attenteDite is never reset, so a later wait on the same object is told only if given up.
  if (!attenteDite) erreurs << SurUneLigne(texte) << "\n";
  attenteDite = true;
  // A wait of exactly AttenteMaxMs is already given up.
  if (attenteMs < AttenteMaxMs) return true;
  erreurs << QStringLiteral("Attente abandonnée : le catalogue est resté occupé par un autre programme pendant %1 s\n")
                 .arg(AttenteMaxMs / 1000);
  return false;
}

void UtilisateurCommande::Information(const QString& texte, const QString&) {
  QTextStream(stderr) << SurUneLigne(texte) << "\n";
}
