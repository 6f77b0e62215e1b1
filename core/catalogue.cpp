#include "core/catalogue.h"

#include <QSet>
#include <QStringList>

#include "core/erreurcatalogue.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/erreursqlite.h"
#include "platform/sqlite/requete.h"

namespace {

// Every text field compares without regard to letter case, accented letters included. An
// extension is made of ASCII letters, digits, "+" and "-" only: the engine's own NOCASE says
// the same for it, several times faster than a collation of ours.
const char* const SchemaListdonnees =
    "CREATE TABLE Listdonnees ("
    " Nom TEXT COLLATE SANSCASSE,"
    " Fichier TEXT COLLATE SANSCASSE,"
    " Taille INTEGER,"
    " Compilation TEXT COLLATE SANSCASSE,"
    " Type TEXT COLLATE NOCASE,"
    " NomCompil TEXT COLLATE SANSCASSE,"
    " FichierCompil TEXT COLLATE SANSCASSE)";

const char* const IndexListdonnees =
    "CREATE INDEX IF NOT EXISTS ListdonneesCompilation ON Listdonnees (Compilation, Nom);"
    "CREATE INDEX IF NOT EXISTS ListdonneesType ON Listdonnees (Type);"
    "CREATE INDEX IF NOT EXISTS ListdonneesNom ON Listdonnees (Nom, Type);"
    "CREATE INDEX IF NOT EXISTS ListdonneesFichier ON Listdonnees (Fichier, Type);"
    "CREATE INDEX IF NOT EXISTS ListdonneesTaille ON Listdonnees (Taille, Type);";

QString Refus(const QString& chemin, const QString& raison) {
  return QStringLiteral("Le fichier \"%1\" n'est pas un catalogue utilisable :\n%2\n\n"
                        "Il n'a pas été modifié. Déplacez-le ou remplacez-le par une sauvegarde, "
                        "puis relancez Tunevault Audio.")
      .arg(chemin, raison);
}

bool TableExiste(BaseSqlite& base) {
  Requete table(base, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                {QStringLiteral("Listdonnees")});
  return !table.Fin();
}

QStringList ChampsManquants(BaseSqlite& base) {
  QSet<QString> presents;
  for (Requete champs(base, QStringLiteral("PRAGMA table_info(Listdonnees)")); !champs.Fin(); champs.Suivant())
    presents.insert(champs.Texte(QStringLiteral("name")).toLower());
  QStringList manquants;
  for (const char* champ : {"Nom", "Fichier", "Taille", "Compilation", "Type", "NomCompil", "FichierCompil"})
    if (!presents.contains(QString::fromLatin1(champ).toLower())) manquants << QString::fromLatin1(champ);
  return manquants;
}

}  // namespace

void PreparerCatalogue(BaseSqlite& base, const QString& cheminNatif) {
  try {
    // A file that is not a database fails on this first read, before anything is written.
    const bool existe = TableExiste(base);
    if (sqlite3_db_readonly(base.Connexion(), "main") == 1)
      throw ErreurCatalogue(Refus(cheminNatif, QStringLiteral("le fichier est en lecture seule.")));
    if (existe) {
      const QStringList manquants = ChampsManquants(base);
      if (!manquants.isEmpty())
        throw ErreurCatalogue(Refus(
            cheminNatif, QStringLiteral("la table Listdonnees n'a pas les champs %1.").arg(manquants.join(", "))));
    }
    base.Executer("PRAGMA journal_mode = WAL");
    if (!existe) base.Executer(SchemaListdonnees);
    base.Executer(IndexListdonnees);
  } catch (const ErreurSqlite& erreur) {
    throw ErreurCatalogue(Refus(cheminNatif, erreur.Message));
  }
}

AjoutMorceaux::AjoutMorceaux(BaseSqlite& base)
    : table(base, QStringLiteral("Listdonnees"),
            {"Nom", "Fichier", "Taille", "Compilation", "Type", "NomCompil", "FichierCompil"}) {}

void AjoutMorceaux::Ajouter(const Morceau& m) {
  table.Ajouter({m.Nom, m.Fichier, QVariant::fromValue<qint64>(m.Taille), m.Compilation, m.Type, m.NomCompil,
                 m.FichierCompil});
}
