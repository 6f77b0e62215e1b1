#include "app/sauvegarder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/sortiestandard.h"
#include "core/catalogue.h"
#include "platform/lecteurs/erreures.h"
#include "platform/lecteurs/fichierverrouille.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/erreursqlite.h"
#include "platform/sqlite/requete.h"

namespace {

// The files the engine may make beside the copy while writing it.
const QStringList SuffixesMoteur{QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};

// One step for the whole file: the copy is read in a single transaction, so it shows one
// moment of the catalogue and never restarts when another program writes meanwhile.
qint64 Copier(BaseSqlite& origine, const QString& cheminCopie) {
  BaseSqlite copie(cheminCopie);
  sqlite3_backup* sauvegarde = sqlite3_backup_init(copie.Connexion(), "main", origine.Connexion(), "main");
  // When the backup cannot start, SQLite leaves the error on the destination connection, so it is
  // read from there.
  if (!sauvegarde) copie.Echec(sqlite3_errcode(copie.Connexion()));
  // A negative page count copies all the remaining pages in this one call.
  const int code = sqlite3_backup_step(sauvegarde, -1);
  // Releases the backup before any exception is thrown; the step's code was kept beforehand to be
  // judged afterwards.
  sqlite3_backup_finish(sauvegarde);
  if (code != SQLITE_DONE) throw ErreurSqlite(code, QString::fromUtf8(sqlite3_errstr(code)));
  if (!TableCatalogueExiste(copie)) return 0;
  // Counted in the copy, so the number describes what was saved even if the catalogue has changed
  // since.
  return Requete::NombreLignes(copie, QStringLiteral("SELECT 1 FROM Listdonnees"));
}

// The system's reason in French; all a file being created can find missing is its folder.
QString Raison(int erreur) {
  return DescriptionErreurES(erreur == ENOENT ? CheminIntrouvable : NumeroErreurSysteme(erreur));
}

// The passing file beside FICHIER, hidden and held by its lock until the copy is named, made
// by the system call itself so that `erreur` tells why it could not be; empty then. The ones
// that killed backups to the same place left, which no program holds, go first.
QString CreerTemporaire(FichierVerrouille& temporaire, const QString& destination, int& erreur) {
  const QFileInfo cible(destination);
  const QString prefixe = QStringLiteral(".%1.partiel-").arg(cible.fileName());
  const QRegularExpression nomTemporaire(
      QStringLiteral("^%1[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(prefixe)));
  for (const QString& nom : QDir(cible.absolutePath()).entryList({prefixe + QLatin1Char('*')}, QDir::Files | QDir::Hidden))
    if (nomTemporaire.match(nom).hasMatch())
      FichierVerrouille::EffacerSiAbandonne(cible.absolutePath() + QLatin1Char('/') + nom, SuffixesMoteur);
  return temporaire.CreerUnique(cible.absolutePath() + QLatin1Char('/') + prefixe, erreur);
}

// Who may read the catalogue may read its backup, no one else.
int Permissions(const QString& chemin) {
  struct stat etat {};
  return ::stat(QFile::encodeName(chemin).constData(), &etat) == 0 ? int(etat.st_mode & 0777) : 0600;
}

void Effacer(const QString& chemin) {
  QFile::remove(chemin);
  for (const QString& suffixe : SuffixesMoteur) QFile::remove(chemin + suffixe);
}

// The finished copy takes its name; without `remplacer`, a file that appeared meanwhile
// under that name is still kept.
bool Renommer(const QString& de, const QString& vers, bool remplacer, int& erreur) {
  const QByteArray source = QFile::encodeName(de), cible = QFile::encodeName(vers);
  // A plain rename replaces an existing file in one step; RENAME_NOREPLACE makes the call fail
  // with EEXIST instead.
  int code = remplacer ? std::rename(source.constData(), cible.constData())
                       : renameat2(AT_FDCWD, source.constData(), AT_FDCWD, cible.constData(), RENAME_NOREPLACE);
  // Read at once, since a later call could overwrite errno.
  erreur = code == 0 ? 0 : errno;
  return code == 0;
}

}  // namespace

int Sauvegarder(const QString& cheminAppli, const QStringList& arguments) {
  QTextStream erreurs(stderr);
  QStringList fichiers = arguments;
  const bool remplacer = fichiers.removeAll(QStringLiteral("--remplacer")) > 0;
  if (fichiers.size() != 1 || fichiers.first().isEmpty() || fichiers.first().startsWith(QLatin1String("--"))) {
    erreurs << QStringLiteral("Usage : tunevault-cli sauvegarder FICHIER [--remplacer]\n");
    return 2;
  }
  const QString source = cheminAppli + NomFichierCatalogue;
  const QString destination = QFileInfo(fichiers.first()).absoluteFilePath();
  if (!QFileInfo::exists(source)) {
    erreurs << QStringLiteral("Le catalogue \"%1\" n'existe pas\n").arg(source);
    return 1;
  }
  // Renaming a copy over the catalogue would pull it away from the programs that have it open.
  if (QFileInfo(destination).canonicalFilePath() == QFileInfo(source).canonicalFilePath()) {
    erreurs << QStringLiteral("Le fichier \"%1\" est le catalogue lui-même\n").arg(destination);
    return 1;
  }
  const QString existe = QStringLiteral("Le fichier \"%1\" existe déjà : il n'a pas été remplacé "
                                        "(--remplacer pour le remplacer)\n").arg(destination);
  if (!remplacer && QFileInfo::exists(destination)) {
    erreurs << existe;
    return 1;
  }
  int erreurSysteme = 0;
  FichierVerrouille temporaire;
  const QString cheminTemporaire = CreerTemporaire(temporaire, destination, erreurSysteme);
  if (cheminTemporaire.isEmpty()) {
    erreurs << QStringLiteral("La sauvegarde \"%1\" ne peut pas être créée : %2\n")
                   .arg(destination, Raison(erreurSysteme));
    return 1;
  }
  qint64 lignes = 0;
  try {
    lignes = Copier(*OuvrirEnLecture(source), cheminTemporaire);
  } catch (const ErreurSqlite& erreur) {
    Effacer(cheminTemporaire);
    erreurs << QStringLiteral("La sauvegarde \"%1\" n'a pas pu être faite : %2\n").arg(destination, erreur.Message);
    return 1;
  }
  // Given once the copy is written: a read-only catalogue makes a read-only backup.
  ::chmod(QFile::encodeName(cheminTemporaire).constData(), Permissions(source));
  if (!Renommer(cheminTemporaire, destination, remplacer, erreurSysteme)) {
    Effacer(cheminTemporaire);
    if (erreurSysteme == EEXIST)
      erreurs << existe;
    else
      erreurs << QStringLiteral("La sauvegarde \"%1\" n'a pas pu être nommée : %2\n")
                     .arg(destination, Raison(erreurSysteme));
    return 1;
  }
  return EcrireNombre(lignes, QStringLiteral("Catalogue sauvegardé"));
}
