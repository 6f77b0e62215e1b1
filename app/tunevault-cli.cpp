#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "app/cataloguer.h"
#include "app/chercher.h"
#include "app/copier.h"
#include "app/lister.h"
#include "app/renommer.h"
#include "app/sauvegarder.h"
#include "app/sortiestandard.h"
#include "app/supprimer.h"
#include "app/titre.h"
#include "app/utilisateurcommande.h"
#include "app/verifier.h"
#include "core/catalogue.h"
#include "core/chemins.h"
#include "core/demarrage.h"
#include "core/erreurcatalogue.h"
#include "platform/sqlite/erreursqlite.h"
#include "settings/reglages.h"
#include "versionprogramme.h"

namespace {

// What a word needs of the program directory before it runs.
enum class Besoin {
  Rien,       // no catalogue: it is never opened
  Creation,   // the word creates a missing catalogue itself, once its arguments are right
  Catalogue,  // an existing catalogue, else "Aucun catalogue dans DOSSIER"
};

struct Mot {
  const char* Nom;
  const char* Arguments;
  const char* Description;
  Besoin Exige;
  // The words of the program's state, or those that take the catalogue file as it is, since
  // opening it for the program may write it.
  int (*Executer)(Etat&, const QStringList&) = nullptr;
  int (*ExecuterFichier)(const QString& cheminAppli, const QStringList&) = nullptr;
};

const Mot Mots[] = {
    {"cataloguer", "NOM LECTEUR [--complet]",
     "Catalogue le lecteur LECTEUR (D:) sous le nom de CD NOM, en remplaçant un CD de ce nom, et écrit le "
     "nombre de morceaux mémorisés ; un fichier déjà catalogué, de même taille et même date, n'est relu "
     "qu'avec --complet.",
     Besoin::Creation, Cataloguer},
    {"chercher", "[--resume] LECTEUR",
     "Cherche dans le catalogue les morceaux du lecteur LECTEUR : une ligne par morceau, nouveau, titre ou "
     "titre+taille.",
     Besoin::Catalogue, Chercher},
    {"copier", "LECTEUR DOSSIER [--ignorer 0|1|2] [--doublons 0|1|2] [--sans-repertoires] [--formats MP3,OGG] "
               "[--chercher TEXTE] [--existant renommer|sauter|arreter]",
     "Copie les fichiers musicaux du lecteur LECTEUR dans DOSSIER, sans rien remplacer : une ligne par morceau.",
     Besoin::Catalogue, Copier},
    {"lister",
     "[--cd NOM] [--formats MP3,OGG] [--chercher TEXTE] [--tri nom|chemin|taille] [--chemin] [--nomcd] "
     "[--format texte|csv|json|m3u8]",
     "Écrit les morceaux que la liste afficherait, un par ligne, comme l'export de la liste, ou avec --format en "
     "CSV, JSON ou liste de lecture M3U8 (où --chemin et --nomcd ne changent rien).",
     Besoin::Catalogue, Lister},
    {"renommer", "ANCIEN NOUVEAU", "Donne au CD ANCIEN le nom NOUVEAU et écrit le nombre de morceaux renommés.",
     Besoin::Catalogue, Renommer},
    {"sauvegarder", "FICHIER [--remplacer]",
     "Copie le catalogue dans FICHIER, gardé s'il existe sauf avec --remplacer, et écrit le nombre de morceaux "
     "copiés.",
     Besoin::Catalogue, nullptr, Sauvegarder},
    {"supprimer", "NOM|--tous",
     "Retire du catalogue le CD NOM, ou tous les CD avec --tous, et écrit le nombre de morceaux retirés.",
     Besoin::Catalogue, Supprimer},
    {"titre", "FICHIER...|-",
     "Écrit pour chaque fichier sa taille, une tabulation et son titre ; « - » lit les chemins sur l'entrée "
     "standard, un par ligne.",
     Besoin::Rien, Titre},
    {"verifier", "", "Contrôle le catalogue sans l'écrire et écrit « ok » ou un problème par ligne.",
     Besoin::Catalogue, nullptr, Verifier},
};

const char* const Programme = "tunevault-cli";

// "cataloguer NOM LECTEUR".
QString SyntaxeMot(const Mot& mot) {
  return *mot.Arguments ? QStringLiteral("%1 %2").arg(QLatin1String(mot.Nom), QString::fromUtf8(mot.Arguments))
                        : QString(QLatin1String(mot.Nom));
}

// The short usage of a wrong call, on stderr: the words, and where the help is.
QString UsageCourt() {
  QStringList noms;
  for (const Mot& mot : Mots) noms << QLatin1String(mot.Nom);
  return QStringLiteral("Usage : %1 [--dossier DOSSIER] MOT [ARGUMENTS...]\n"
                        "Mots : %2\n"
                        "Aide : %1 --help\n")
      .arg(QLatin1String(Programme), noms.join(QStringLiteral(", ")));
}

QString AideComplete() {
  QString aide = QStringLiteral(
                     "Usage : %1 [--dossier DOSSIER] MOT [ARGUMENTS...]\n"
                     "        %1 MOT --help\n"
                     "        %1 --help | -h | aide\n"
                     "        %1 --version\n\n"
                     "Travaille sur le catalogue, les réglages et les lecteurs de Tunevault Audio.\n\n"
                     "Mots :\n")
                     .arg(QLatin1String(Programme));
  for (const Mot& mot : Mots)
    aide += QStringLiteral("  %1\n      %2\n").arg(SyntaxeMot(mot), QString::fromUtf8(mot.Description));
  aide += QStringLiteral(
      "\nOptions :\n"
      "  --dossier DOSSIER   le dossier du programme (avant le mot)\n"
      "  -h, --help, aide    cette aide ; MOT --help : l'usage du mot\n"
      "  --version           la version\n\n"
      "Dossier du programme : DOSSIER de --dossier, sinon $TUNEVAULT_DOSSIER, sinon le dossier courant\n"
      "s'il contient Tunevault.mdb, Tunevault.ini ou Tunevault.drives, sinon $XDG_DATA_HOME/tunevault\n"
      "(par défaut ~/.local/share/tunevault) s'il existe, sinon le dossier courant. Seul cataloguer\n"
      "crée un catalogue.\n\n"
      "Codes de sortie : 0 réussite, 1 échec (message sur l'erreur standard), 2 mauvais usage.\n"
      "Voir aussi : man tunevault-cli\n");
  return aide;
}

// Help goes to standard output, which a closed pipe or a full disk may refuse.
int EcrireSortie(const QString& texte) {
  SortieStandard sortie;
  sortie.Ecrire(texte.toUtf8());
  return FinirSortie(sortie);
}

int MauvaisUsage(const QString& message) {
  QTextStream(stderr) << message << UsageCourt();
  return 2;
}

// A descriptor 0, 1 or 2 left closed by whoever started the command would be taken by the
// next file opened (Qt's event loop takes one at once), which then reads or receives what was
// meant for the standard streams: each gets /dev/null instead.
void OuvrirFluxFermes() {
  for (int descripteur = 0; descripteur <= 2; ++descripteur) {
    if (::fcntl(descripteur, F_GETFD) != -1 || errno != EBADF) continue;
    // Read-only even for an output: a word writing to a closed stream still learns that its
    // output is lost and says so.
    const int ouvert = ::open("/dev/null", O_RDONLY);
    if (ouvert >= 0 && ouvert != descripteur) {
      ::dup2(ouvert, descripteur);
      ::close(ouvert);
    }
  }
}

int Executer(const Mot& mot, const QString& dossier, const QStringList& arguments) {
  const QString cheminAppli = CheminAppliDepuis(dossier);
  QTextStream erreurs(stderr);
  if (mot.Exige == Besoin::Catalogue && !QFileInfo::exists(cheminAppli + NomFichierCatalogue)) {
    erreurs << QStringLiteral("Aucun catalogue dans %1\n").arg(dossier);
    return 1;
  }
  if (mot.ExecuterFichier) return mot.ExecuterFichier(cheminAppli, arguments);
  Etat etat;
  // An older catalogue brought to the current order may wait for another program's write:
  // the command says so, as the words do.
  UtilisateurCommande demarrage;
  try {
    DemarrerDans(etat, cheminAppli, mot.Exige == Besoin::Rien ? OuvertureCatalogue::Jamais : OuvertureCatalogue::SiPresent,
                 [](Etat& e) { LireReglages(e); }, &demarrage);
    return mot.Executer(etat, arguments);
  } catch (const ErreurCatalogue& erreur) {
    erreurs << erreur.Message << "\n";
  } catch (const ErreurSqlite& erreur) {
    erreurs << erreur.Message << "\n";
  }
  return 1;
}

}  // namespace

// The headless companion, with the same catalogue, settings and drive table as the program,
// in the program directory DossierCommande finds.
int main(int argc, char* argv[]) {
  OuvrirFluxFermes();
  QCoreApplication application(argc, argv);
  QStringList arguments = application.arguments().mid(1);
  QString dossier;
  while (!arguments.isEmpty() && arguments.first() == QLatin1String("--dossier")) {
    if (arguments.size() < 2 || arguments[1].isEmpty())
      return MauvaisUsage(QStringLiteral("Valeur manquante pour l'option --dossier\n"));
    dossier = arguments[1];
    arguments.remove(0, 2);
  }
  if (arguments.isEmpty()) return MauvaisUsage({});
  const QString premier = arguments.takeFirst();
  if (premier == QLatin1String("--help") || premier == QLatin1String("-h") || premier == QLatin1String("aide"))
    return EcrireSortie(AideComplete());
  if (premier == QLatin1String("--version"))
    return EcrireSortie(QStringLiteral("%1 %2\n").arg(QLatin1String(Programme), QLatin1String(VersionProgramme)));
  for (const Mot& mot : Mots) {
    if (premier != QLatin1String(mot.Nom)) continue;
    if (!arguments.isEmpty() && arguments.first() == QLatin1String("--help"))
      return EcrireSortie(QStringLiteral("Usage : %1 [--dossier DOSSIER] %2\n%3\n")
                              .arg(QLatin1String(Programme), SyntaxeMot(mot), QString::fromUtf8(mot.Description)));
    return Executer(mot, DossierCommande(dossier, QDir::currentPath()), arguments);
  }
  if (premier.startsWith(QLatin1Char('-'))) return MauvaisUsage(QStringLiteral("Option inconnue : %1\n").arg(premier));
  return MauvaisUsage(QStringLiteral("Mot inconnu : %1\n").arg(premier));
}
