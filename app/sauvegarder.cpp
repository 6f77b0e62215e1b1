#include "app/sauvegarder.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTextStream>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

#include "app/sortiestandard.h"
#include "core/catalogue.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/erreursqlite.h"
#include "platform/sqlite/requete.h"

namespace {

// One step for the whole file: the copy is read in a single transaction, so it shows one
// moment of the catalogue and never restarts when another program writes meanwhile.
qint64 Copier(BaseSqlite& origine, const QString& cheminCopie) {
  BaseSqlite copie(cheminCopie);
  sqlite3_backup* sauvegarde = sqlite3_backup_init(copie.Connexion(), "main", origine.Connexion(), "main");
  if (!sauvegarde) copie.Echec(sqlite3_errcode(copie.Connexion()));
  const int code = sqlite3_backup_step(sauvegarde, -1);
  sqlite3_backup_finish(sauvegarde);
  if (code != SQLITE_DONE) throw ErreurSqlite(code, QString::fromUtf8(sqlite3_errstr(code)));
  if (!TableCatalogueExiste(copie)) return 0;
  return Requete::NombreLignes(copie, QStringLiteral("SELECT 1 FROM Listdonnees"));
}

void Effacer(const QString& chemin) {
  for (const char* suffixe : {"", "-journal", "-wal", "-shm"}) QFile::remove(chemin + QLatin1String(suffixe));
}

// The finished copy takes its name; without `remplacer`, a file that appeared meanwhile
// under that name is still kept.
bool Renommer(const QString& de, const QString& vers, bool remplacer, int& erreur) {
  const QByteArray source = QFile::encodeName(de), cible = QFile::encodeName(vers);
  int code = remplacer ? std::rename(source.constData(), cible.constData())
                       : renameat2(AT_FDCWD, source.constData(), AT_FDCWD, cible.constData(), RENAME_NOREPLACE);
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
  QTemporaryFile temporaire(destination + QStringLiteral(".XXXXXX"));
  if (!temporaire.open()) {
    erreurs << QStringLiteral("La sauvegarde \"%1\" ne peut pas être créée : %2\n")
                   .arg(destination, temporaire.errorString());
    return 1;
  }
  const QString cheminTemporaire = temporaire.fileName();
  temporaire.close();
  temporaire.setAutoRemove(false);
  qint64 lignes = 0;
  try {
    BaseSqlite origine(source, BaseSqlite::Ouverture::LectureSeule);
    lignes = Copier(origine, cheminTemporaire);
  } catch (const ErreurSqlite& erreur) {
    Effacer(cheminTemporaire);
    erreurs << QStringLiteral("La sauvegarde \"%1\" n'a pas pu être faite : %2\n").arg(destination, erreur.Message);
    return 1;
  }
  int erreur = 0;
  if (!Renommer(cheminTemporaire, destination, remplacer, erreur)) {
    Effacer(cheminTemporaire);
    if (erreur == EEXIST)
      erreurs << existe;
    else
      erreurs << QStringLiteral("La sauvegarde \"%1\" n'a pas pu être nommée : %2\n")
                     .arg(destination, QString::fromLocal8Bit(std::strerror(erreur)));
    return 1;
  }
  return EcrireNombre(lignes, QStringLiteral("Catalogue sauvegardé"));
}
