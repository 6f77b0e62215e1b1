/*
 * Runs one cataloguing from the command line. Wrong arguments end with 2, a missing drive or a
 * read-only catalogue with 1, all before CataloguerCD starts from the name and drive placed in
 * etat. The count goes to standard output on success only and messages go to standard error, so a
 * script can read the number alone.
 */
#include "app/cataloguer.h"

#include <QFile>
#include <QTextStream>
#include <cstdio>

#include "app/utilisateurcommande.h"
#include "cdmanage/nomcd.h"
#include "core/demarrage.h"
#include "scan/cataloguercd.h"
#include "platform/sqlite/erreursqlite.h"

int Cataloguer(Etat& etat, const QStringList& arguments) {
  QTextStream erreurs(stderr);
  if (arguments.size() != 2) {
    erreurs << QStringLiteral("Usage : tunevault-cli cataloguer NOM LECTEUR (par exemple : cataloguer \"Mon CD\" D:)\n");
    return 2;
  }
  const QString nom = arguments[0].trimmed();
  const QString lecteur = arguments[1].trimmed().toUpper();
  if (const QString refus = RefusNomCD(nom); !refus.isEmpty()) {
    erreurs << refus << "\n";
    return 2;
  }
  // The size test comes first and keeps both index reads in range. By now " d: " has become "D:"
  // and passes; "DD" does not.
  const bool forme = lecteur.size() >= 2 && lecteur[0] >= QLatin1Char('A') && lecteur[0] <= QLatin1Char('Z') &&
                     lecteur[1] == QLatin1Char(':');
  if (!forme) {
    erreurs << QStringLiteral("Lecteur incorrect : %1 (une lettre suivie de deux-points, par exemple D:)\n").arg(arguments[1]);
    return 2;
  }
  try {
    // Called for its exception alone; the drive it finds is not used.
    etat.Fso->LecteurParNom(lecteur);
  } catch (const ErreurES&) {
    erreurs << QStringLiteral("Le lecteur %1 n'existe pas\n").arg(lecteur.left(2));
    return 1;
  }
  if (etat.BaseCatalogue->LectureSeule()) {
    erreurs << TexteLectureSeule << "\n";
    return 1;
  }
  etat.NomCD = nom;
  etat.LecteurCD = lecteur;
  UtilisateurCommande utilisateur;
  const int stockes = CataloguerCD(etat, utilisateur);
  // The program deletes its own list file when it ends; so does this command.
  QFile::remove(CheminFichierListe(etat));
  for (const QString& illisible : etat.NomsIllisibles)
    erreurs << QStringLiteral("Nom de fichier illisible ignoré : ") << illisible << "\n";
  erreurs.flush();
  if (etat.Abandon == 1) {
    erreurs << QStringLiteral("Catalogage de %1 abandonné : le catalogue n'a pas été modifié\n").arg(nom);
    return 1;
  }
  std::printf("%d\n", stockes);
  // printf may only fill a buffer, so a full disk or a closed pipe can show up as late as this
  // flush.
  return std::fflush(stdout) == 0 ? 0 : 1;
}
