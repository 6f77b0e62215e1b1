#include "scan/cataloguercd.h"

#include <QDateTime>
#include <algorithm>
#include <optional>

#include "core/avancement.h"
#include "core/catalogue.h"
#include "core/chemins.h"
#include "core/demarrage.h"
#include "core/grandcache.h"
#include "core/morceau.h"
#include "core/proprietesaudio.h"
#include "core/reessai.h"
#include "core/utilisateur.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/erreursqlite.h"
#include "platform/sqlite/requete.h"
#include "platform/sqlite/transaction.h"
#include "scan/extensionsconnues.h"
#include "scan/lectureparallele.h"
#include "scan/lignesliste.h"
#include "scan/listerfichiers.h"
#include "scan/morceauxconnus.h"
#include "scan/morceauxenattente.h"
#include "scan/parcoursenfond.h"
#include "tags/lecture.h"
#include "tags/liretitre.h"

namespace {

// A path of 256 characters or more does not fit a field.
constexpr int LongueurTropLongue = LongueurMaxChamp + 1;

// False when a CD of that name exists and the user keeps it.
bool RemplacementAccepte(Etat& etat, Utilisateur& utilisateur) {
  const Requete existant(*etat.BaseCatalogue,
                         QStringLiteral("SELECT Compilation FROM Listdonnees WHERE Compilation = ? LIMIT 1"),
                         {etat.NomCD});
  if (existant.Fin()) return true;
  return utilisateur.Question(QStringLiteral("Ce nom de CD existe déjà.\r\nVoulez-vous le remplacer ?"),
                              QStringLiteral("Attention !"), Utilisateur::SorteQuestion::Avertissement);
}

// The name a path too long for the catalogue is stored under, or nothing when it is left out.
// The answers "ignore all" and "shorten all" hold until the end of the cataloguing.
std::optional<QString> NomLongStocke(Etat& etat, Utilisateur& utilisateur, const QString& chemin, bool estCD) {
  using Choix = Utilisateur::ChoixNomLong;
  if (etat.ChoixTropLong == int(Choix::IgnorerTous)) return std::nullopt;
  const QString prefixe = estCD ? QStringLiteral("[CD]\\") : chemin.left(1).toUpper() + QStringLiteral(":\\");
  // "..." and the end of the path fill what the prefix leaves of 255 characters.
  const QString propose = QStringLiteral("...") + chemin.right(LongueurMaxChamp - prefixe.size() - 3);
  if (etat.ChoixTropLong == int(Choix::ModifierTous)) return prefixe + propose;
  const Utilisateur::ReponseNomLong reponse = utilisateur.ChoisirNomLong(chemin, prefixe, propose);
  etat.ChoixTropLong = int(reponse.Choix);
  switch (reponse.Choix) {
    case Choix::Memoriser: return (prefixe + reponse.Nom).left(LongueurMaxChamp);
    case Choix::ModifierTous: return prefixe + propose;
    case Choix::Ignorer:
    case Choix::IgnorerTous: break;
  }
  return std::nullopt;
}

// One reading attempt: the paths of the walk become rows waiting to replace the CD.
class Analyse {
 public:
  Analyse(Etat& etat, Utilisateur& utilisateur, int typeLecteur, const QString& racine, MorceauxEnAttente& enAttente,
          const MorceauxConnus& connus)
      : etat(etat), utilisateur(utilisateur), estCD(typeLecteur == LecteurCdrom),
        fils(LectureParallele::FilsPourLecteur(typeLecteur)), racine(racine), natifRacine(NatifRacine(etat, racine)),
        extensions(etat.Formats), enAttente(enAttente), connus(connus) {}

  // Reads the list file of a walk done to its end; false when the user cancelled meanwhile.
  bool LireListe(const QString& fichierListe);
  // Reads the paths of a walk while it goes on; false when the user cancelled meanwhile.
  bool LireEnParcourant(ParcoursEnFond& parcours);
  int Fils() const { return fils; }
  int Stockes() const { return stockes; }
  // Every file kept its stored row, in the rows' order, and the CD has no other: writing the
  // rows again would give the catalogue it has.
  bool Inchange() const { return memesLignes && reprises == connus.LignesCD(); }

 private:
  // One title read, in the walk's order: its row, then the progress. False on a cancel.
  bool Recevoir(const QString& fichierCourant, const TitreEtTaille& lu);
  // Keeps the row of one listed file whose title was read.
  void Cataloguer(const QString& fichierCourant, const TitreEtTaille& lu);
  // The drive's folder in native form, ending with its separator; nothing when the drive is gone.
  static std::optional<QString> NatifRacine(Etat& etat, const QString& racine);
  // The native path of a listed path, from the drive's folder (NatifDansDossier), without
  // looking the drive up again for every file.
  std::optional<QString> Natif(const QString& chemin) const;
  // The percentage, paced so the window keeps painting. False on a cancel.
  bool Avancer();
  // Sets demande.Connu when the file is unchanged since the CD's rows were written: from
  // `etatFichier` when the walk took the file's state, else from a stat of its native path,
  // made then, and only then, when `natif` has none yet.
  void Reprendre(LectureParallele::Demande& demande, const std::optional<EtatFichier>* etatFichier = nullptr);
  // The rows of the files reused so far, kept back while every file gives its stored row: an
  // unchanged CD writes none. They go to `enAttente` once a file differs, or at the end.
  void Liberer();
  // The modification time a later re-scan may trust, -1 for none: a file changed just before
  // it was read could change again within the same tick of the file system's clock, unseen.
  qint64 ModificationSure(qint64 modification) const {
    return modification < debutLecture - MargeModificationNs ? modification : -1;
  }
  static constexpr qint64 MargeModificationNs = qint64(2) * 1000000000;

  Etat& etat;
  Utilisateur& utilisateur;
  const bool estCD;
  const int fils;  // the threads reading titles: one for a CD-ROM drive, which must be read in order
  const QString racine;  // the walked drive's "X:\"
  const std::optional<QString> natifRacine;
  const ExtensionsConnues extensions;
  MorceauxEnAttente& enAttente;
  const MorceauxConnus& connus;
  bool memesLignes = true;
  qint64 dernierRang = -1;  // the rowid of the stored row the last file gave
  qsizetype reprises = 0;
  // The first files, each reusing its stored row in the rows' order, whose rows wait.
  std::vector<MorceauxConnus::Entree> retenus;
  bool liberes = false;
  int lus = 0;
  qint64 total = 0;  // the files of the walk, once it is over: the percentage waits for it
  int stockes = 0;
  const qint64 debutLecture = QDateTime::currentMSecsSinceEpoch() * 1000000;
  Avancement avancement{etat.Abandon, utilisateur, TexteLecture, -1, TexteAnalyse};
};

// The titles are read by the workers, ahead of the rows; everything else (the native paths,
// the long-name question, the rows, the progress) stays on this thread, in the walk's order.
bool Analyse::LireListe(const QString& fichierListe) {
  LignesListe lignes(fichierListe, racine);
  total = etat.NbFichiers;
  avancement.Repartir();
  const auto source = [&](LectureParallele::Demande& demande) {
    if (!lignes.Suivante(demande.Chemin)) return false;
    demande.Natif = Natif(demande.Chemin);
    Reprendre(demande);
    return true;
  };
  const auto recevoir = [this](const QString& chemin, const TitreEtTaille& lu) { return Recevoir(chemin, lu); };
  // A slow file keeps the window painting, and Cancel answered, while it is read.
  const auto patienter = [&] { return Avancer(); };
  if (!LectureParallele(fils).Lire(source, recevoir, patienter)) return false;
  if (!Inchange()) Liberer();
  return true;
}

// The walk's paths are taken as it finds them; until it is over, the progress shows the walk's
// text, and its folder errors are asked here whenever this thread waits.
bool Analyse::LireEnParcourant(ParcoursEnFond& parcours) {
  utilisateur.Progression(TexteLecture, -1);
  avancement.Repartir();
  using Offre = LectureParallele::Offre;
  // While titles are being read, a walk that has nothing yet lets their rows be stored.
  std::optional<EtatFichier> etatFichier;
  const LectureParallele::SourceEnCours source = [&](LectureParallele::Demande& demande, bool attendre) {
    for (;;) {
      const int attente = attendre ? int(std::max<qint64>(1, avancement.Reste())) : 0;
      switch (parcours.Suivant(demande.Chemin, utilisateur, attente, &etatFichier)) {
        case ParcoursEnFond::Etape::Chemin:
          // The worker makes the native path itself (see lire); none when the drive is gone.
          if (natifRacine) demande.Natif.emplace();
          Reprendre(demande, parcours.Etats() ? &etatFichier : nullptr);
          return Offre::Chemin;
        case ParcoursEnFond::Etape::Fin:
          total = etat.NbFichiers;
          return Offre::Fin;
        case ParcoursEnFond::Etape::Attente:
          if (!attendre) return Offre::PasEncore;
          if (!Avancer()) return Offre::Fin;
          break;
      }
    }
  };
  const auto recevoir = [this](const QString& chemin, const TitreEtTaille& lu) { return Recevoir(chemin, lu); };
  const auto patienter = [&] {
    parcours.Servir(utilisateur);
    return Avancer();
  };
  // Natif only reads the drive's folder, found before the walk: the workers may call it, and
  // this thread is spared a path per file.
  const auto lire = [this](const QString& chemin, const QString&) {
    const std::optional<QString> natif = Natif(chemin);
    return natif ? LireTitre(chemin, *natif) : TitreEtTaille{TitreErreur, -1};
  };
  if (!LectureParallele(fils, lire).Lire(source, recevoir, patienter) || etat.Abandon == 1) return false;
  if (!Inchange()) Liberer();
  return true;
}

std::optional<QString> Analyse::NatifRacine(Etat& etat, const QString& racine) {
  try {
    // The drive's own folder, ending with its separator.
    return etat.Fso->CheminNatif(racine);
  } catch (const ErreurES&) {
    // A drive gone since the walk: none of its files can be read, each is left out like an
    // unreadable file.
    return std::nullopt;
  }
}

std::optional<QString> Analyse::Natif(const QString& chemin) const {
  // The lines of the list all begin with the walked drive's "X:\".
  if (!natifRacine) return std::nullopt;
  return NatifDansDossier(*natifRacine, chemin);
}

void Analyse::Reprendre(LectureParallele::Demande& demande, const std::optional<EtatFichier>* etatFichier) {
  // Any file read makes the rows written anew.
  memesLignes = memesLignes && !connus.Vide() && demande.Natif;
  if (!memesLignes && connus.Vide()) return;
  if (!demande.Natif) return;
  // The path as it would be stored; a name too long for a field is read and asked about again.
  const QString stocke = estCD ? CheminCD(demande.Chemin) : demande.Chemin;
  const std::optional<MorceauxConnus::Entree> connu =
      stocke.size() < LongueurTropLongue ? connus.Trouver(stocke) : std::nullopt;
  if (!connu) {
    memesLignes = false;
    return;
  }
  if (etatFichier) {
    if (*etatFichier) demande.Connu = MorceauxConnus::Reprendre(*connu, **etatFichier);
  } else {
    if (demande.Natif->isEmpty()) demande.Natif = Natif(demande.Chemin);
    if (demande.Natif) demande.Connu = connus.Reprendre(*connu, *demande.Natif);
  }
  if (!demande.Connu) {
    memesLignes = false;
    return;
  }
  // The stored path is never an edited one here: its extension is the file's.
  memesLignes = MorceauxConnus::MemeLigne(*connu, dernierRang, extensions.Type(stocke)) && memesLignes;
  if (memesLignes && !liberes) retenus.push_back(*connu);
  ++reprises;
}

void Analyse::Liberer() {
  if (liberes) return;
  liberes = true;
  for (const MorceauxConnus::Entree& connu : retenus)
    enAttente.Ajouter(connu->Titre, connu.key(), connu->Taille, connu->Type, ModificationSure(connu->Modification),
                      connu->Proprietes);
  retenus = {};
}

bool Analyse::Recevoir(const QString& fichierCourant, const TitreEtTaille& lu) {
  ++lus;
  Cataloguer(fichierCourant, lu);
  return Avancer();
}

void Analyse::Cataloguer(const QString& fichierCourant, const TitreEtTaille& lu) {
  etat.TitreLu = lu.TitreLu;
  etat.TailleLue = lu.TailleLue;
  if (lu.TitreLu == TitreErreur) return;

  // A file among the first reused: its row waits with theirs.
  if (!liberes && qsizetype(lus) <= qsizetype(retenus.size())) {
    ++stockes;
    return;
  }
  Liberer();
  std::optional<QString> stocke = estCD ? CheminCD(fichierCourant) : fichierCourant;
  if (stocke->size() >= LongueurTropLongue) stocke = NomLongStocke(etat, utilisateur, *stocke, estCD);
  if (!stocke) return;
  // An edited name that lost its extension keeps the type of the file it stands for.
  QString type = extensions.Type(*stocke);
  if (type.isEmpty()) type = extensions.Type(fichierCourant);
  enAttente.Ajouter(lu.TitreLu, *stocke, lu.TailleLue, type, ModificationSure(lu.ModificationLue), lu.Proprietes);
  ++stockes;
}

bool Analyse::Avancer() {
  // The reading text stays, without a percentage, until one is counted.
  const int pourcentage = PourcentageFait(lus, total);
  return avancement.Avancer(pourcentage > 0 ? pourcentage : -1);
}

// Walks the drive and reads every title into `enAttente`. Returns the rows kept; nothing
// when the user cancelled.
// `inchange`: the CD already has exactly the rows read, which need no writing.
std::optional<int> LireCD(Etat& etat, Utilisateur& utilisateur, MorceauxEnAttente& enAttente, Relecture relecture,
                          bool& inchange) {
  inchange = false;
  // The rows that overflow go to a temporary table: one transaction of their own, which never
  // holds the catalogue's write lock.
  Transaction transaction(*etat.BaseCatalogue, Transaction::Differee{});
  enAttente.Vider();
  // What the CD's rows already say, read before the first file: its unchanged files are not opened.
  MorceauxConnus connus;
  const auto charger = [&] {
    if (relecture == Relecture::Changes) connus = MorceauxConnus::Charger(*etat.BaseCatalogue, etat.NomCD);
  };
  const QString fichierListe = PrendreFichierListe(etat);
  const QString lecteur = etat.LecteurCD.left(2).toUpper();
  const QString racine = lecteur + QLatin1Char('\\');
  Analyse analyse(etat, utilisateur, etat.Fso->LecteurParNom(lecteur).Type, racine, enAttente, connus);
  if (analyse.Fils() > 1) {
    // A disk serves the walk and the readers at once: the titles are read as the walk finds
    // the files, and the walk's time is hidden behind the reading.
    // The rows are loaded while the walk starts.
    // A CD with rows to compare has its files' states taken by the walk's listing threads.
    ParcoursEnFond parcours(etat, fichierListe, racine,
                            relecture == Relecture::Changes && MorceauxConnus::Existent(*etat.BaseCatalogue, etat.NomCD));
    charger();
    if (!analyse.LireEnParcourant(parcours)) return std::nullopt;
  } else {
    // An optical drive walks, then reads, each in one go: every seek between the two is slow.
    charger();
    ListerFichiers(etat, utilisateur, fichierListe, racine);
    if (etat.Abandon == 1) return std::nullopt;
    if (!analyse.LireListe(fichierListe)) return std::nullopt;
  }
  transaction.Valider();
  inchange = analyse.Inchange();
  return analyse.Stockes();
}

// The old rows of the CD go and the rows read come, in their reading order, in one
// transaction. While another program writes, the wait is shown; a wait given up is a
// failure the user may retry.
void RemplacerCD(Etat& etat, Utilisateur& utilisateur, MorceauxEnAttente& enAttente) {
  Transaction transaction(*etat.BaseCatalogue, AttendreLeCatalogue(utilisateur));
  SupprimerLignesCD(*etat.BaseCatalogue, etat.NomCD);
  enAttente.Inserer();
  transaction.Valider();
}

}  // namespace

int CataloguerCD(Etat& etat, Utilisateur& utilisateur, qsizetype plafondEnAttente, Relecture relecture) {
  etat.Abandon = 0;
  etat.ChoixTropLong = 0;
  // A re-scan replaces its CD without asking.
  const bool rescan = etat.ModeRescan == 1;
  etat.ModeRescan = 0;
  if (etat.BaseCatalogue->LectureSeule()) throw ErreurSqlite(SQLITE_READONLY);
  if (!rescan) {
    const std::optional<bool> remplacer =
        AvecReessai(etat, utilisateur, [&] { return RemplacementAccepte(etat, utilisateur); });
    if (!remplacer.value_or(false)) return 0;
  }
  const GrandCache cache(*etat.BaseCatalogue);
  MorceauxEnAttente enAttente(*etat.BaseCatalogue, etat.NomCD, plafondEnAttente);
  bool inchange = false;
  // Retry while reading starts again from the walk; Retry while writing writes the rows
  // already read again.
  const std::optional<std::optional<int>> lus =
      AvecReessai(etat, utilisateur, [&] { return LireCD(etat, utilisateur, enAttente, relecture, inchange); });
  int stockes = 0;
  if (lus && *lus && etat.Abandon != 1 && inchange) return **lus;
  if (lus && *lus && etat.Abandon != 1) {
    if (AvecReessai(etat, utilisateur, [&] { RemplacerCD(etat, utilisateur, enAttente); return true; })) stockes = **lus;
  }
  return etat.Abandon == 1 ? 0 : stockes;
}
