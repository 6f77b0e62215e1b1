#include <QCoreApplication>
#include <QTextStream>

#include "app/cataloguer.h"
#include "app/chercher.h"
#include "app/copier.h"
#include "app/lister.h"
#include "app/renommer.h"
#include "app/supprimer.h"
#include "app/titre.h"
#include "app/sauvegarder.h"
#include "app/verifier.h"
#include <QDir>
#include "core/demarrage.h"
#include "core/erreurcatalogue.h"
#include "platform/sqlite/erreursqlite.h"
#include "settings/reglages.h"

namespace {

struct Mot {
  const char* Nom;
  int (*Executer)(Etat&, const QStringList&);
};

const Mot Mots[] = {
    {"cataloguer", Cataloguer},
    {"chercher", Chercher},
    {"copier", Copier},
    {"lister", Lister},
    {"renommer", Renommer},
    {"supprimer", Supprimer},
    {"titre", Titre},
};

// Words that take the catalogue file as it is: opening it for the program may write it.
struct MotFichier {
  const char* Nom;
  int (*Executer)(const QString& cheminAppli, const QStringList&);
};

const MotFichier MotsFichier[] = {
    {"sauvegarder", Sauvegarder},
    {"verifier", Verifier},
};

}  // namespace

// The headless companion: works in the current directory as its program directory, with
// the same catalogue, settings and drive table as the program.
int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  QTextStream erreurs(stderr);
  const QStringList arguments = application.arguments().mid(1);
  if (arguments.isEmpty()) {
    erreurs << "Usage : tunevault-cli MOT [ARGUMENTS...]\n";
    return 2;
  }
  for (const MotFichier& mot : MotsFichier)
    if (arguments.first() == QLatin1String(mot.Nom))
      return mot.Executer(CheminAppliDepuis(QDir::currentPath()), arguments.mid(1));
  Etat etat;
  try {
    Demarrer(etat, [](Etat& e) { LireReglages(e); });
    for (const Mot& mot : Mots)
      if (arguments.first() == QLatin1String(mot.Nom)) return mot.Executer(etat, arguments.mid(1));
  } catch (const ErreurCatalogue& erreur) {
    erreurs << erreur.Message << "\n";
    return 1;
  } catch (const ErreurSqlite& erreur) {
    erreurs << erreur.Message << "\n";
    return 1;
  }
  erreurs << QStringLiteral("Mot inconnu : %1\n").arg(arguments.first());
  return 2;
}
