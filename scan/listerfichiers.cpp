#include "scan/listerfichiers.h"

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cerrno>

#include "core/demarrage.h"
#include "core/utilisateur.h"
#include "scan/extensionsconnues.h"
#include "scan/listagesenavance.h"

namespace {

// One walk: the list file, the extensions and the pace of the progress calls.
class Parcours {
 public:
  Parcours(Etat& etat, Utilisateur& utilisateur, QFile& liste, const SuiteParcours* suite)
      : etat(etat), utilisateur(utilisateur), liste(liste), suite(suite), extensions(etat.Formats) {
    rythme.start();
    // The drive's table was read before the walk: listing folders only reads it.
    if (suite && suite->FilsListage > 0)
      avance.emplace([this](const QString& chemin) { return ListerAvecEtats(chemin); }, suite->FilsListage);
  }

  void ParcourirDossier(const QString& chemin);
  void Vider();

 private:
  // The folder's listing; nothing when it is skipped (53, 70, a missing path) or cancelled.
  std::optional<DossierListe> Lister(const QString& chemin);
  // The listing, and the states of its audio files when the suite asks for them. The listing
  // threads call it too: it reads only the drive's table and the extensions.
  DossierListe ListerAvecEtats(const QString& chemin) const;
  void Ecrire(const QString& cheminFichier, const std::optional<EtatFichier>& etatFichier);
  void SignalerProgression();

  Etat& etat;
  Utilisateur& utilisateur;
  QFile& liste;
  const SuiteParcours* const suite;
  ExtensionsConnues extensions;
  std::optional<ListagesEnAvance> avance;
  QByteArray tampon;
  QElapsedTimer rythme;
};

DossierListe Parcours::ListerAvecEtats(const QString& chemin) const {
  DossierListe liste{etat.Fso->Dossier(chemin), {}};
  if (suite && suite->Etats)
    liste.Etats = EtatsDossier(etat.Fso->CheminNatif(chemin), liste.Dossier.Fichiers,
                               [this](const QString& nom) { return !extensions.Type(nom).isEmpty(); });
  return liste;
}

std::optional<DossierListe> Parcours::Lister(const QString& chemin) {
  // A listing made ahead serves the first try; Retry lists the folder again.
  for (bool premier = true;; premier = false) {
    try {
      return premier && avance ? avance->Prendre(chemin) : ListerAvecEtats(chemin);
    } catch (const ErreurES& erreur) {
      switch (erreur.Numero) {
        case FichierIntrouvable:
        case CheminIntrouvable:
        case PermissionRefusee:
        case NomFichierIncorrect:
          return std::nullopt;
        default:
          if (utilisateur.ErreurReessayer(erreur.Description, TitreBoiteErreur)) continue;
          etat.Abandon = 1;
          return std::nullopt;
      }
    }
  }
}

// A native name holding a backslash has no drive form, and one holding a line break would
// split its line of the list file into other paths: bad file names, skipped.
bool NomIncorrect(const QString& nom) {
  return std::any_of(nom.cbegin(), nom.cend(), [](QChar c) { return c == u'\\' || c == u'\n' || c == u'\r'; });
}

void Parcours::ParcourirDossier(const QString& chemin) {
  // Annuler, or Cancel at a folder's error, ends the whole walk, not only that folder.
  if (etat.Abandon == 1 || (suite && suite->Arrete())) return;
  const std::optional<DossierListe> liste = Lister(chemin);
  if (!liste) return;
  const DossierLecteur* const dossier = &liste->Dossier;
  const QString base = dossier->Chemin.endsWith(QLatin1Char('\\')) ? dossier->Chemin.chopped(1) : dossier->Chemin;
  QStringList sousDossiers;
  for (const QString& sousDossier : dossier->SousDossiers)
    if (!NomIncorrect(sousDossier)) sousDossiers << base + QLatin1Char('\\') + sousDossier;
  if (avance) avance->Demander(sousDossiers);
  static const std::optional<EtatFichier> inconnu;
  for (qsizetype i = 0; i < dossier->Fichiers.size(); ++i) {
    const QString& nom = dossier->Fichiers[i];
    if (NomIncorrect(nom)) continue;
    // A file's extension is its name's: only an audio file's path is built.
    if (!extensions.Type(nom).isEmpty())
      Ecrire(base + QLatin1Char('\\') + nom, liste->Etats.empty() ? inconnu : liste->Etats[size_t(i)]);
  }
  // An unreadable name is left out, never silently: an audio file by its extension, and a
  // folder since its whole tree is out of reach.
  for (const QString& nom : dossier->FichiersIllisibles)
    if (!extensions.Type(nom).isEmpty()) etat.NomsIllisibles << base + QLatin1Char('\\') + nom;
  for (const QString& nom : dossier->DossiersIllisibles) etat.NomsIllisibles << base + QLatin1Char('\\') + nom;
  SignalerProgression();
  for (const QString& sousDossier : sousDossiers) ParcourirDossier(sousDossier);
}

void Parcours::Ecrire(const QString& cheminFichier, const std::optional<EtatFichier>& etatFichier) {
  tampon += cheminFichier.toUtf8();
  tampon += "\r\n";
  ++etat.NbFichiers;
  if (tampon.size() >= (1 << 16)) Vider();
  if (suite) suite->Fichier(cheminFichier, etatFichier);
}

void Parcours::Vider() {
  if (tampon.isEmpty()) return;
  errno = 0;
  const qint64 ecrits = liste.write(tampon);
  // A list that cannot be written whole is no list: the walk ends here, and the caller asks
  // once whether to start it again.
  if (ecrits != tampon.size()) LeverErreurES(NumeroErreurSysteme(errno));
  tampon.resize(0);
}

void Parcours::SignalerProgression() {
  // The window repaints and answers between folders, a few times a second.
  if (rythme.elapsed() < 50) return;
  utilisateur.Progression(TexteLecture, -1);
  rythme.restart();
}

}  // namespace

void ListerFichiers(Etat& etat, Utilisateur& utilisateur, const QString& fichierListe, const QString& racine) {
  ListerFichiers(etat, utilisateur, fichierListe, racine, SuiteParcours{});
}

void ListerFichiers(Etat& etat, Utilisateur& utilisateur, const QString& fichierListe, const QString& racine,
                    const SuiteParcours& suite) {
  const Lecteur lecteur = etat.Fso->LecteurParNom(racine);
  if (!lecteur.Pret) LeverErreurES(DisqueNonPret);
  QFile liste(fichierListe);
  // Unbuffered: the walk writes in large pieces of its own, and a failing write is seen at once.
  errno = 0;
  if (!liste.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
    LeverErreurES(NumeroErreurSysteme(errno));
  etat.NbFichiers = 0;
  etat.NomsIllisibles.clear();
  utilisateur.Progression(TexteLecture, -1);
  Parcours parcours(etat, utilisateur, liste, suite.Fichier ? &suite : nullptr);
  parcours.ParcourirDossier(racine.left(2) + QLatin1Char('\\'));
  parcours.Vider();
}
