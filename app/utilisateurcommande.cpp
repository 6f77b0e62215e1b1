/*
 * Writes the messages of the command words to stderr, with each CR LF turned into a space.
 */
#include "app/utilisateurcommande.h"

#include <QTextStream>

namespace {

QString SurUneLigne(const QString& texte) { return QString(texte).replace(QStringLiteral("\r\n"), QStringLiteral(" ")); }

}  // namespace

bool UtilisateurCommande::ErreurReessayer(const QString& texte, const QString& titre) {
  QTextStream(stderr) << titre << " " << SurUneLigne(texte) << "\n";
  // False asks for no retry, as nobody is there to remove the cause.
  return false;
}

void UtilisateurCommande::Information(const QString& texte, const QString&) {
  QTextStream(stderr) << SurUneLigne(texte) << "\n";
}
