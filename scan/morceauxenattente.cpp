/*
 * Gathers the rows of one CD in memory as UTF-8 and copies them in bulk to the catalogue. Ajouter
 * encodes a row's texts into the arena and keeps only their positions in `lignes`; once the bytes
 * reach `plafond`, Deverser moves the rows to a temporary table and the arena starts empty again.
 * Inserer copies the temporary table first, then the rows still in memory. SQLite reads those
 * through the callbacks of Table, which look straight into this object, so rows and arena must not
 * change while a copy runs.
 */
#include "scan/morceauxenattente.h"

#include <algorithm>
#include <cstring>
#include <sqlite3.h>

#include "core/morceau.h"
#include "core/proprietesaudio.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/erreursqlite.h"
#include "platform/sqlite/requete.h"
#include "tags/versionlecteurs.h"

namespace {

// The same list names the columns written and the columns selected, so source and target must both
// have each name.
const char* const ChampsLus = "Nom, Fichier, Taille, Compilation, Type, NomCompil, FichierCompil";
const char* const ChampsProprietes = "Compilation, Fichier, Taille, Modification, Duree, Debit, Frequence, Canaux";
// Every field of a row waiting: those of Listdonnees, then those only its side row has.
const char* const ChampsAttente =
    "Nom, Fichier, Taille, Compilation, Type, NomCompil, FichierCompil, Modification, Duree, Debit, Frequence, Canaux";
const char* const NomModule = "MorceauxEnAttente";

}  // namespace

// Read only, rows in the order they came, the rowid their rank from 1.
struct MorceauxEnAttente::Table {
  // Base comes first because SQLite only knows the address of Base, and the callbacks cast it back
  // to the whole structure; Curseur follows the same rule.
  struct Vue {
    sqlite3_vtab Base{};
    const MorceauxEnAttente* Morceaux = nullptr;
  };
  struct Curseur {
    sqlite3_vtab_cursor Base{};
    size_t Rang = 0;
  };
  static const MorceauxEnAttente& De(sqlite3_vtab_cursor* curseur) { return *reinterpret_cast<Vue*>(curseur->pVtab)->Morceaux; }

  // `morceaux` is the pointer registered with the module. The columns are declared from
  // ChampsAttente and Colonne numbers its cases in that same order, so a field added to one must
  // be added to the other.
  static int Connecter(sqlite3* connexion, void* morceaux, int, const char* const*, sqlite3_vtab** vue, char**) {
    const int code = sqlite3_declare_vtab(connexion, QStringLiteral("CREATE TABLE x (%1)").arg(QLatin1String(ChampsAttente)).toUtf8().constData());
    if (code != SQLITE_OK) return code;
    auto* nouvelle = new Vue;
    nouvelle->Morceaux = static_cast<const MorceauxEnAttente*>(morceaux);
    *vue = &nouvelle->Base;
    return SQLITE_OK;
  }
  static int Deconnecter(sqlite3_vtab* vue) {
    delete reinterpret_cast<Vue*>(vue);
    return SQLITE_OK;
  }
  // No constraint is taken up, so a query scans the rows from first to last and SQLite applies any
  // WHERE itself.
  static int MeilleurIndex(sqlite3_vtab* vue, sqlite3_index_info* info) {
    // Already in rowid order: the copy needs no sorting.
    if (info->nOrderBy == 1 && info->aOrderBy[0].iColumn == -1 && !info->aOrderBy[0].desc) info->orderByConsumed = 1;
    info->estimatedRows = sqlite3_int64(reinterpret_cast<Vue*>(vue)->Morceaux->lignes.size());
    info->estimatedCost = double(info->estimatedRows);
    return SQLITE_OK;
  }
  static int Ouvrir(sqlite3_vtab*, sqlite3_vtab_cursor** curseur) {
    *curseur = &(new Curseur)->Base;
    return SQLITE_OK;
  }
  static int Fermer(sqlite3_vtab_cursor* curseur) {
    delete reinterpret_cast<Curseur*>(curseur);
    return SQLITE_OK;
  }
  static int Filtrer(sqlite3_vtab_cursor* curseur, int, const char*, int, sqlite3_value**) {
    reinterpret_cast<Curseur*>(curseur)->Rang = 0;
    return SQLITE_OK;
  }
  static int Suivant(sqlite3_vtab_cursor* curseur) {
    ++reinterpret_cast<Curseur*>(curseur)->Rang;
    return SQLITE_OK;
  }
  static int Fin(sqlite3_vtab_cursor* curseur) { return reinterpret_cast<Curseur*>(curseur)->Rang >= De(curseur).lignes.size(); }
  static int Colonne(sqlite3_vtab_cursor* curseur, sqlite3_context* contexte, int colonne) {
    const MorceauxEnAttente& morceaux = De(curseur);
    const Ligne& ligne = morceaux.lignes[reinterpret_cast<Curseur*>(curseur)->Rang];
    // The arena does not change while the rows are copied.
    const auto texte = [&](Etendue etendue) {
      sqlite3_result_text(contexte, morceaux.Adresse(etendue), int(etendue.Longueur), SQLITE_STATIC);
    };
    // `cdOctets` and `types` stay unchanged during a copy too, so their bytes are lent without a
    // copy in the same way.
    const auto octets = [&](const QByteArray& valeur) {
      sqlite3_result_text(contexte, valeur.constData(), int(valeur.size()), SQLITE_STATIC);
    };
    // A negative value means unknown and becomes NULL, which the IS NOT NULL test on Modification
    // in MorceauxConnus::Charger then leaves out.
    const auto entier = [&](qint64 valeur) {
      if (valeur < 0) sqlite3_result_null(contexte);
      else sqlite3_result_int64(contexte, valeur);
    };
    switch (colonne) {
      case 0: texte(ligne.Nom); break;
      case 1: texte(ligne.Fichier); break;
      case 2: sqlite3_result_int64(contexte, ligne.Taille); break;
      case 3: octets(morceaux.cdOctets); break;
      case 4: octets(morceaux.types[size_t(ligne.Type)]); break;
      case 5: texte(ligne.NomCompil); break;
      case 6: texte(ligne.FichierCompil); break;
      case 7: entier(ligne.Modification); break;
      case 8: entier(ligne.Duree); break;
      case 9: entier(ligne.Debit); break;
      case 10: entier(ligne.Frequence); break;
      case 11: entier(ligne.Canaux); break;
      default: sqlite3_result_null(contexte); break;
    }
    return SQLITE_OK;
  }
  static int Rowid(sqlite3_vtab_cursor* curseur, sqlite3_int64* rowid) {
    *rowid = sqlite3_int64(reinterpret_cast<Curseur*>(curseur)->Rang) + 1;
    return SQLITE_OK;
  }

  // Eponymous only: the connection knows the table by the module's name, with no CREATE.
  static const sqlite3_module* Module() {
    static const sqlite3_module module = [] {
      // The members left null count as well: with no xCreate the table is eponymous only, and with
      // no xUpdate SQLite refuses writes to it.
      sqlite3_module m{};
      m.xConnect = Connecter;
      m.xBestIndex = MeilleurIndex;
      m.xDisconnect = Deconnecter;
      m.xOpen = Ouvrir;
      m.xClose = Fermer;
      m.xFilter = Filtrer;
      m.xNext = Suivant;
      m.xEof = Fin;
      m.xColumn = Colonne;
      m.xRowid = Rowid;
      return m;
    }();
    return &module;
  }
};

// A `plafond` of 0 or less becomes 1, which sends each row to the temporary table as soon as it is
// added.
MorceauxEnAttente::MorceauxEnAttente(BaseSqlite& base, const QString& cd, qsizetype plafond)
    : base(base), cd(cd), suffixe(QStringLiteral(" [") + cd + QLatin1Char(']')), cdOctets(cd.toUtf8()),
      suffixeOctets(suffixe.toUtf8()), plafond(std::max<qsizetype>(1, plafond)) {
  // SQLite keeps `this`, so the object must stay at its address and go before the connection does.
  // The module name is unique in a connection: a second object on the same one would take the name
  // over.
  Verifier(sqlite3_create_module_v2(base.Connexion(), NomModule, Table::Module(), this, nullptr));
  // The room of a few thousand rows at once, touched only as they come.
  lignes.reserve(size_t(1) << 14);
}

MorceauxEnAttente::~MorceauxEnAttente() {
  // No module: the connection forgets the table that would point at rows gone.
  sqlite3_create_module_v2(base.Connexion(), NomModule, nullptr, nullptr, nullptr);
  if (!deborde) return;
  try {
    // Dropping the table journals its pages first; the journal of rows given up needs no
    // file, a drive's worth of pages written for nothing.
    const QString journal = Requete(base, QStringLiteral("PRAGMA temp.journal_mode")).Texte(0);
    base.Executer("PRAGMA temp.journal_mode = MEMORY");
    base.Executer("DROP TABLE IF EXISTS temp.MorceauxLus");
    base.Executer(QStringLiteral("PRAGMA temp.journal_mode = %1").arg(journal).toUtf8().constData());
  } catch (const ErreurSqlite&) {
    // The temporary table goes with the connection anyway.
  }
}

void MorceauxEnAttente::Verifier(int code) const {
  if (code != SQLITE_OK) base.Echec(code);
}

// Returns where to write but claims nothing: the caller advances `utilisesDernier` by what it
// really wrote. With 1,048,000 bytes used of 1,048,576, asking for 3,000 opens a new block and the
// 576 left stay unused. A text larger than TailleBloc gets a block of its own size. Testing for no
// block first matters after a clear, when the two sizes still describe a block that is gone.
char* MorceauxEnAttente::Place(size_t taille) {
  if (blocs.empty() || utilisesDernier + taille > tailleDernier) {
    tailleDernier = std::max(TailleBloc, taille);
    blocs.push_back(std::make_unique_for_overwrite<char[]>(tailleDernier));
    utilisesDernier = 0;
  }
  return blocs.back().get() + utilisesDernier;
}

// Room is taken for the worst case, but only the real length is claimed: "é" is one UTF-16 unit,
// reserves 3 bytes and uses 2.
MorceauxEnAttente::Etendue MorceauxEnAttente::Ecrire(const QString& texte, size_t reste) {
  qsizetype longueur = 0;
  // A lone surrogate is written as toUtf8 writes it, which the encoder does not.
  if (std::any_of(texte.cbegin(), texte.cend(), [](QChar c) { return c.isSurrogate(); })) {
    const QByteArray utf8Texte = texte.toUtf8();
    longueur = utf8Texte.size();
    std::memcpy(Place(size_t(longueur) + reste), utf8Texte.constData(), size_t(longueur));
  } else {
    // At most three bytes for a UTF-16 unit.
    char* const place = Place(size_t(texte.size()) * 3 + reste);
    longueur = utf8.appendToBuffer(place, texte) - place;
  }
  // Built after Place, which may have added a block, and before `utilisesDernier` moves past the
  // text.
  const Etendue etendue{quint32(blocs.size() - 1), quint32(utilisesDernier), quint32(longueur)};
  utilisesDernier += size_t(longueur);
  utilises += longueur;
  return etendue;
}

// With the CD "Jazz" the suffix " [Jazz]" has 7 bytes: a plain title of 10 gives `seul` 10 bytes
// and `avecCD` 17, both from the same start. The limit is compared in UTF-16 units, not in bytes.
void MorceauxEnAttente::EcrireAvecCD(const QString& texte, Etendue& seul, Etendue& avecCD) {
  if (texte.size() + suffixe.size() <= LongueurMaxChamp) {
    // The " [CD]" form is the text and the suffix right after it.
    seul = Ecrire(texte, size_t(suffixeOctets.size()));
    // Place must not be called again here: it could open a new block and part the suffix from its
    // text. Ecrire has already kept the room.
    std::memcpy(blocs.back().get() + utilisesDernier, suffixeOctets.constData(), size_t(suffixeOctets.size()));
    utilisesDernier += size_t(suffixeOctets.size());
    utilises += suffixeOctets.size();
    avecCD = {seul.Bloc, seul.Debut, seul.Longueur + quint32(suffixeOctets.size())};
  } else {
    // Past the limit the form from AvecNomCD need not begin with the whole text, so it gets bytes
    // of its own.
    seul = Ecrire(texte);
    avecCD = Ecrire(AvecNomCD(texte, cd));
  }
}

// The indexes stay good for the life of the object, since neither Vider nor Deverser empties
// `types`.
int MorceauxEnAttente::IndexType(const QString& type) {
  // A drive holds a few types, mostly one after the other.
  if (dernierIndexType >= 0 && type == dernierType) return dernierIndexType;
  const QByteArray utf8Type = type.toUtf8();
  const auto trouve = std::find(types.cbegin(), types.cend(), utf8Type);
  // For a new type this distance equals the size of `types`, the very index push_back then fills.
  // It is taken before push_back, which may invalidate the iterator.
  dernierIndexType = int(trouve - types.cbegin());
  if (trouve == types.cend()) types.push_back(utf8Type);
  dernierType = type;
  return dernierIndexType;
}

void MorceauxEnAttente::Ajouter(const QString& titre, const QString& fichier, qint64 taille, const QString& type,
                                qint64 modification, const ProprietesAudio& proprietes) {
  Ligne ligne;
  EcrireAvecCD(CouperTitre(titre), ligne.Nom, ligne.NomCompil);
  EcrireAvecCD(fichier, ligne.Fichier, ligne.FichierCompil);
  ligne.Taille = taille;
  ligne.Type = IndexType(type);
  ligne.Modification = modification;
  ligne.Duree = proprietes.DureeMs.value_or(-1);
  ligne.Debit = proprietes.DebitKbits.value_or(-1);
  ligne.Frequence = proprietes.FrequenceHz.value_or(-1);
  ligne.Canaux = proprietes.Canaux.value_or(-1);
  lignes.push_back(ligne);
  // Checked once the row is complete, so the bytes can pass `plafond` by up to one row's texts.
  if (utilises >= plafond) Deverser();
}

// The names go into the SQL as they are, so they must be constants of this code. For the virtual
// table, MeilleurIndex tells SQLite that the ORDER BY is already met.
void MorceauxEnAttente::Copier(const char* source, const char* table, const char* champs) {
  base.Executer(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 ORDER BY rowid")
                    .arg(QLatin1String(table), QLatin1String(champs), QLatin1String(source))
                    .toUtf8()
                    .constData());
}

// The copy reads `lignes` and the arena through the virtual table, so both are cleared only after
// it. If it throws, the rows are still in memory. A later overflow appends to the same table.
void MorceauxEnAttente::Deverser() {
  base.Executer(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS MorceauxLus (%1)").arg(QLatin1String(ChampsAttente)).toUtf8().constData());
  Copier(NomModule, "temp.MorceauxLus", ChampsAttente);
  deborde = true;
  lignes.clear();
  blocs.clear();
  utilises = 0;
}

// Once the table is dropped, `deborde` goes back to false, so Inserer does not look for it and the
// next overflow creates it afresh.
void MorceauxEnAttente::Vider() {
  lignes.clear();
  blocs.clear();
  utilises = 0;
  if (deborde) {
    base.Executer("DROP TABLE IF EXISTS temp.MorceauxLus");
    deborde = false;
  }
}

void MorceauxEnAttente::Inserer() {
  const bool proprietes = TableProprietesExiste(base);
  // Run once per source, first the catalogue rows, then their side rows. Lecture receives the
  // current VersionLecteurs, the value Charger later asks for before it reuses a file.
  const auto copier = [&](const char* source) {
    Copier(source, "main.Listdonnees", ChampsLus);
    // Two rows of one path (two long names shortened alike) keep the later one's properties.
    if (proprietes)
      base.Executer(QStringLiteral("INSERT OR REPLACE INTO main.ProprietesAudio (%1, Lecture) SELECT %1, %3 FROM %2 ORDER BY rowid")
                        .arg(QLatin1String(ChampsProprietes), QLatin1String(source))
                        .arg(VersionLecteurs)
                        .toUtf8()
                        .constData());
  };
  // The rows that overflowed came first.
  if (deborde) copier("temp.MorceauxLus");
  if (!lignes.empty()) copier(NomModule);
}
