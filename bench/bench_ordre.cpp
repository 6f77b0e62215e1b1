// The French order beside the order it replaced (case-folded code points, with the search
// that folded case only), on the same generated catalogue of a million rows: building it with
// its indexes, rebuilding them, the sorted first screen with its count, and the search "rock".
// Each order runs three times in turn; the best time of each counts.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <cstring>
#include <map>

#include "bench/lignesgenerees.h"
#include "core/catalogue.h"
#include "core/requeteliste.h"
#include "core/tableformats.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/comparaison.h"
#include "platform/sqlite/requete.h"

namespace {

// The search as it was: case folded only.
void ContientAncien(sqlite3_context* contexte, int, sqlite3_value** arguments) {
  // A SQL NULL gives a null text pointer, read here as an empty view. The text is asked for before
  // its size because the conversion to UTF-8 can change the byte count.
  const auto texte = [](sqlite3_value* v) {
    const auto* octets = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return std::string_view(octets ? octets : "", size_t(sqlite3_value_bytes(v)));
  };
  // Kept from one call to the next, so the buffers' memory is reused instead of being allocated
  // for each row compared. Argument 1 is the text sought, argument 0 the one searched.
  thread_local std::string motif, plie;
  PlierCasse(texte(arguments[1]), motif);
  PlierCasse(texte(arguments[0]), plie);
  sqlite3_result_int(contexte, memmem(plie.data(), plie.size(), motif.data(), motif.size()) != nullptr);
}

double Ms(QElapsedTimer& chrono) { return chrono.nsecsElapsed() / 1e6; }

// The first screen of the query's rows and their count, as the window asks them.
double PremierEcran(BaseSqlite& base, const RequeteListe& requete) {
  QElapsedTimer chrono;
  chrono.start();
  // Both queries are built inside the timed span. A Requete already stands on its first row once
  // constructed, which is why Entier and Fin are read before any Suivant.
  Requete compte(base, requete.Compte(), requete.Valeurs);
  int lus = 0;
  for (Requete ecran(base, requete.Selection(requete.ChampAffiche) + QStringLiteral(" LIMIT 40"), requete.Valeurs);
       !ecran.Fin(); ecran.Suivant())
    ++lus;
  // The screen holds at most 40 rows, so a count smaller than `lus` means the two queries disagree
  // and the timings would be meaningless.
  if (compte.Entier(0) < lus) qFatal("count below the first screen");
  return Ms(chrono);
}

// The huge starting values let the first std::min take whatever time is measured.
struct Mesures {
  double Construction = 1e18, Reindexation = 1e18, Ecran = 1e18, Rock = 1e18;
};

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  const QStringList args = application.arguments();
  const qint64 lignes = args.size() > 1 ? args[1].toLongLong() : 1'000'000;
  QTextStream sortie(stdout);
  std::map<int, Mesures> meilleures;
  for (int tour = 0; tour < 3; ++tour) {
    // Alternating the orders within each round spreads a slow spell of the machine over both.
    for (const int ordre : {OrdreCodesPlies, OrdreFrancais}) {
      const QString fichier = QStringLiteral("ordre-%1.mdb").arg(ordre);
      // The -wal and -shm companions go with the database, before it is opened, so that nothing of
      // the previous round is picked up.
      for (const char* suffixe : {"", "-wal", "-shm"}) QFile::remove(fichier + QLatin1String(suffixe));
      BaseSqlite base(fichier);
      // The order has to be chosen before any row is inserted, since index entries are stored
      // sorted by it. The registration makes this connection's two-argument CONTIENT the case-only
      // search.
      if (ordre == OrdreCodesPlies) {
        base.ChoisirOrdre(ordre);
        sqlite3_create_function(base.Connexion(), "CONTIENT", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                ContientAncien, nullptr, nullptr);
      }
      PreparerCatalogue(base, fichier);
      Mesures& m = meilleures[ordre];
      QElapsedTimer chrono;
      chrono.start();
      AjouterLignesGenerees(base, lignes, 3000);
      m.Construction = std::min(m.Construction, Ms(chrono));
      chrono.restart();
      base.Executer("REINDEX SANSCASSE");
      m.Reindexation = std::min(m.Reindexation, Ms(chrono));
      // Run outside the timed spans, it gives the query planner its statistics before the
      // searches; the limit keeps the scan of each index short.
      base.Executer("PRAGMA analysis_limit = 1000; ANALYZE Listdonnees");

      TableFormats formats;
      FormatsParDefaut(formats);
      // DernierFormat is itself a valid index, hence the inclusive bound.
      for (int i = 0; i <= formats.DernierFormat; ++i) formats.SelFormat[i] = {1, 1};
      ChoixListe choix;
      choix.LigneCD = 0;
      m.Ecran = std::min(m.Ecran, PremierEcran(base, RequeteListeCatalogue(base, choix, formats)));
      choix.Recherche = QStringLiteral("rock");
      m.Rock = std::min(m.Rock, PremierEcran(base, RequeteListeCatalogue(base, choix, formats)));
    }
  }
  const Mesures& avant = meilleures[OrdreCodesPlies];
  const Mesures& apres = meilleures[OrdreFrancais];
  const auto ligne = [&](const char* nom, double a, double b) {
    // The last figure is French over code points: 200 ms against 250 ms prints 1.25 x, so above 1
    // the French order is slower.
    sortie << QStringLiteral("  %1 : %2 ms (code points) / %3 ms (French order) = %4 x\n")
                  .arg(QLatin1String(nom))
                  .arg(a, 0, 'f', 1)
                  .arg(b, 0, 'f', 1)
                  .arg(b / a, 0, 'f', 2);
  };
  sortie << lignes << " rows, best of 3\n";
  ligne("building the catalogue with its indexes", avant.Construction, apres.Construction);
  ligne("rebuilding the indexes (REINDEX)", avant.Reindexation, apres.Reindexation);
  ligne("first screen by title and count, whole catalogue", avant.Ecran, apres.Ecran);
  ligne("search \"rock\": first screen and count", avant.Rock, apres.Rock);
  for (const int ordre : {OrdreCodesPlies, OrdreFrancais})
    for (const char* suffixe : {"", "-wal", "-shm"}) QFile::remove(QStringLiteral("ordre-%1.mdb").arg(ordre) + QLatin1String(suffixe));
  return 0;
}
