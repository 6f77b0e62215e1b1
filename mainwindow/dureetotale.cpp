#include "mainwindow/dureetotale.h"

#include "core/catalogue.h"
#include "core/proprietesaudio.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/comparaison.h"
#include "platform/sqlite/erreursqlite.h"
#include "platform/sqlite/requete.h"

namespace {

// How many engine steps between two looks at the abandon flag: a few microseconds.
constexpr int PasEntreRegards = 1000;

int Regarder(void* abandon) { return static_cast<const std::atomic<bool>*>(abandon)->load() ? 1 : 0; }

}  // namespace

TotalDurees SommerDurees(BaseSqlite& base, const RequeteListe& requete, const std::atomic<bool>* abandon) {
  // The list's own rows, found as its count finds them; the side table's keys are BINARY.
  QString lignes = QStringLiteral("SELECT Compilation AS c, Fichier AS f FROM Listdonnees");
  if (!requete.ConditionsCompte.isEmpty()) lignes += QStringLiteral(" WHERE ") + requete.ConditionsCompte;
  if (abandon && abandon->load()) throw ErreurSqlite(SQLITE_INTERRUPT);
  if (abandon)
    sqlite3_progress_handler(base.Connexion(), PasEntreRegards, Regarder, const_cast<std::atomic<bool>*>(abandon));
  struct Retirer {
    BaseSqlite& base;
    bool actif;
    ~Retirer() {
      if (actif) sqlite3_progress_handler(base.Connexion(), 0, nullptr, nullptr);
    }
  } retirer{base, abandon != nullptr};
  TotalDurees total;
  if (!TableProprietesExiste(base)) {
    total.Nombre = total.Inconnues =
        Requete(base, QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(lignes), requete.Valeurs).Entier(0);
    return total;
  }
  const Requete somme(base,
                      QStringLiteral("SELECT COUNT(*), COUNT(p.Duree), TOTAL(p.Duree) FROM (%1) AS l"
                                     " LEFT JOIN ProprietesAudio AS p"
                                     " ON p.Compilation = l.c COLLATE BINARY AND p.Fichier = l.f COLLATE BINARY")
                          .arg(lignes),
                      requete.Valeurs);
  total.Nombre = somme.Entier(0);
  total.Inconnues = total.Nombre - somme.Entier(1);
  total.TotalMs = qint64(somme.Champ(2).toDouble());
  return total;
}

CalculDureeTotale::CalculDureeTotale(QObject* parent) : QObject(parent) {}

CalculDureeTotale::~CalculDureeTotale() { Abandonner(); }

void CalculDureeTotale::Abandonner() {
  ++generation;
  enCours = false;
  if (abandon) abandon->store(true);
  // The statement stops within a few engine steps.
  if (fil.joinable()) fil.join();
  abandon.reset();
}

void CalculDureeTotale::Lancer(const QString& cheminNatif, const RequeteListe& requete) {
  Abandonner();
  enCours = true;
  abandon = std::make_shared<std::atomic<bool>>(false);
  fil = std::thread([this, cheminNatif, requete, drapeau = abandon, numero = generation] {
    std::optional<TotalDurees> total;
    try {
      const std::unique_ptr<BaseSqlite> base = OuvrirEnLecture(cheminNatif);
      // Its lookups compare as the file's indexes were sorted, as the list's connection does.
      const int ordre = OrdreDuFichier(*base);
      if (ordre < VersionOrdreCatalogue) base->ChoisirOrdre(ordre);
      total = SommerDurees(*base, requete, drapeau.get());
    } catch (const ErreurSqlite&) {
    }
    if (drapeau->load()) return;
    // Posted to the owner, which joins this thread before it goes: a total it no longer waits
    // for is dropped there.
    QMetaObject::invokeMethod(
        this,
        [this, total, numero] {
          if (numero != generation) return;
          enCours = false;
          if (total) emit Calcule(*total);
          else emit Echoue();
        },
        Qt::QueuedConnection);
  });
}
