#include "core/catalogue.h"

#include <QElapsedTimer>
#include <QSet>
#include <QThread>
#include <QStringList>

#include "core/erreurcatalogue.h"
#include "core/proprietesaudio.h"
#include "core/utilisateur.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/comparaison.h"
#include "platform/sqlite/erreursqlite.h"
#include "platform/sqlite/requete.h"
#include "platform/sqlite/transaction.h"

namespace {

// Every text field compares without regard to letter case, accented letters included. An
// extension is made of ASCII letters, digits, "+" and "-" only: the engine's own NOCASE says
// the same for it, several times faster than a collation of ours.
const char* const SchemaListdonnees =
    "CREATE TABLE IF NOT EXISTS Listdonnees ("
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
constexpr int NombreIndex = 5;

QString Refus(const QString& chemin, const QString& raison) {
  return QStringLiteral("Le fichier \"%1\" n'est pas un catalogue utilisable :\n%2\n\n"
                        "Il n'a pas été modifié. Déplacez-le ou remplacez-le par une sauvegarde, "
                        "puis relancez Tunevault Audio.")
      .arg(chemin, raison);
}

QString Occupe(const QString& chemin) {
  return QStringLiteral("Le catalogue \"%1\" ne peut pas être ouvert :\n%2. Réessayez dans quelques instants.")
      .arg(chemin, TexteCatalogueOccupe);
}

const char* const NomsIndex[NombreIndex] = {"ListdonneesCompilation", "ListdonneesType", "ListdonneesNom",
                                           "ListdonneesFichier", "ListdonneesTaille"};

bool IndexComplets(BaseSqlite& base) { return IndexManquants(base).isEmpty(); }

void VerifierChamps(BaseSqlite& base, const QString& cheminNatif) {
  const QStringList manquants = ChampsManquants(base);
  if (!manquants.isEmpty())
    throw ErreurCatalogue(
        Refus(cheminNatif, QStringLiteral("la table Listdonnees n'a pas les champs %1.").arg(manquants.join(", "))));
}

// Changing the journal mode takes the whole file for an instant: another program opening
// the same new catalogue at the same moment is waited for, not taken for damage.
void PasserEnWal(BaseSqlite& base) {
  const bool dejaWal = Requete(base, QStringLiteral("PRAGMA journal_mode")).Texte(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
  if (dejaWal) return;
  QElapsedTimer attente;
  attente.start();
  for (;;) {
    try {
      base.Executer("PRAGMA journal_mode = WAL");
      return;
    } catch (const ErreurSqlite& erreur) {
      if (!erreur.Occupe() || attente.elapsed() > BaseSqlite::AttenteVerrouMs) throw;
      QThread::msleep(20);
    }
  }
}

QElapsedTimer DebutAttente() {
  QElapsedTimer attente;
  attente.start();
  return attente;
}

// Rebuilds every index of our collation; the window paints and tells what happens meanwhile.
void Reindexer(BaseSqlite& base, Utilisateur* utilisateur) {
  if (!utilisateur) {
    base.Executer("REINDEX SANSCASSE");
    return;
  }
  utilisateur->Progression(TexteMiseAJourOrdre, -1);
  struct Rythme {
    Utilisateur* utilisateur;
    QElapsedTimer depuis;
  } rythme{utilisateur, DebutAttente()};
  sqlite3_progress_handler(
      base.Connexion(), 10000,
      [](void* donnees) {
        auto* r = static_cast<Rythme*>(donnees);
        if (r->depuis.elapsed() < 50) return 0;
        r->utilisateur->Progression(TexteMiseAJourOrdre, -1);
        r->depuis.restart();
        return 0;
      },
      &rythme);
  // The handler points into this frame: it goes whichever way the rebuild ends.
  const struct Retrait {
    sqlite3* connexion;
    ~Retrait() { sqlite3_progress_handler(connexion, 0, nullptr, nullptr); }
  } retrait{base.Connexion()};
  base.Executer("REINDEX SANSCASSE");
}

}  // namespace

bool ObjetSchemaExiste(BaseSqlite& base, const QString& type, const QString& nom) {
  const Requete objet(base, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = ? AND name = ? COLLATE NOCASE"),
                      {type, nom});
  return !objet.Fin();
}

bool TableCatalogueExiste(BaseSqlite& base) {
  return ObjetSchemaExiste(base, QStringLiteral("table"), QStringLiteral("Listdonnees"));
}

QStringList ChampsAbsents(BaseSqlite& base, const QString& table, std::initializer_list<const char*> champs) {
  QSet<QString> presents;
  // The table's name comes from the program, never from outside: PRAGMA takes no bound value.
  for (Requete colonnes(base, QStringLiteral("PRAGMA table_info(%1)").arg(table)); !colonnes.Fin(); colonnes.Suivant())
    presents.insert(colonnes.Texte(QStringLiteral("name")).toLower());
  QStringList manquants;
  for (const char* champ : champs)
    if (!presents.contains(QString::fromLatin1(champ).toLower())) manquants << QString::fromLatin1(champ);
  return manquants;
}

QStringList ChampsManquants(BaseSqlite& base) {
  return ChampsAbsents(base, QStringLiteral("Listdonnees"),
                       {"Nom", "Fichier", "Taille", "Compilation", "Type", "NomCompil", "FichierCompil"});
}

QStringList IndexManquants(BaseSqlite& base) {
  QSet<QString> presents;
  for (Requete index(base, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'")); !index.Fin();
       index.Suivant())
    presents.insert(index.Texte(0));
  QStringList manquants;
  for (const char* nom : NomsIndex)
    if (!presents.contains(QString::fromLatin1(nom))) manquants << QString::fromLatin1(nom);
  return manquants;
}

int OrdreDuFichier(BaseSqlite& base) {
  return int(Requete(base, QStringLiteral("PRAGMA user_version")).Entier(0));
}

void PreparerCatalogue(BaseSqlite& base, const QString& cheminNatif, Utilisateur* utilisateur) {
  try {
    // A file that is not a database fails on this first read, before anything is written.
    const bool existe = TableCatalogueExiste(base);
    const int ordre = OrdreDuFichier(base);
    if (base.LectureSeule()) {
      // Browsing needs the table only; nothing can be created in a file that cannot change.
      if (!existe) throw ErreurCatalogue(Refus(cheminNatif, QStringLiteral("le fichier est en lecture seule.")));
      VerifierChamps(base, cheminNatif);
      // Its indexes stay sorted the old way: lookups must compare as they were sorted.
      if (ordre < VersionOrdreCatalogue) base.ChoisirOrdre(ordre);
      return;
    }
    if (existe) VerifierChamps(base, cheminNatif);
    PasserEnWal(base);
    if (existe && IndexComplets(base) && ordre == VersionOrdreCatalogue && TableProprietesExiste(base) &&
        DeclencheursProprietesManquants(base).isEmpty() && ColonneLectureExiste(base))
      return;
    // Two programs may make the same new catalogue at once: the table and its indexes come
    // in one write, and whoever comes second finds them there. A catalogue sorted by an
    // older order is sorted anew in the same write.
    Transaction transaction(base, [&, attente = DebutAttente()]() {
      if (!utilisateur) return attente.elapsed() < Utilisateur::AttenteMaxMs;
      return utilisateur->Attendre(TexteMiseAJourOrdre, attente.elapsed());
    });
    const bool existeSousVerrou = TableCatalogueExiste(base);
    if (existeSousVerrou) VerifierChamps(base, cheminNatif);
    base.Executer(SchemaListdonnees);
    base.Executer(IndexListdonnees);
    CreerTableProprietes(base);
    if (existeSousVerrou && OrdreDuFichier(base) < VersionOrdreCatalogue) Reindexer(base, utilisateur);
    base.Executer(QStringLiteral("PRAGMA user_version = %1").arg(VersionOrdreCatalogue).toUtf8().constData());
    transaction.Valider();
  } catch (const ErreurSqlite& erreur) {
    if (erreur.Occupe()) throw ErreurCatalogue(Occupe(cheminNatif));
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
