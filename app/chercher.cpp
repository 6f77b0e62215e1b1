/*
 * Searches one drive for tracks and prints them, or a summary. The argument is checked first, then
 * the drive; the shared state is set and AnalyserCD runs, passing tracks to a receiver that only
 * collects lines. These lines, or the summary the analysis returns, are written once FinParcours
 * has accepted the outcome.
 */
#include "app/chercher.h"

#include <QTextStream>

#include "app/champsortie.h"
#include "app/lecteurcommande.h"
#include "app/optionscommande.h"
#include "app/sortiestandard.h"
#include "app/utilisateurcommande.h"
#include "compare/analysecd.h"
#include "core/demarrage.h"

namespace {

const QString Usage = QStringLiteral("Usage : tunevault-cli chercher [--resume] LECTEUR (par exemple : chercher G:)\n");

// The tracks in analysis order, as lines, kept until the analysis is over: a failed search
// prints nothing.
class ReceveurLignes : public ReceveurAnalyse {
 public:
  void MorceauRecherche(const MorceauAnalyse& morceau, StatutMorceau statut) override {
    // Indexed by the value of StatutMorceau, so the order here must follow the enum's.
    static const char* const Statuts[] = {"nouveau", "titre", "titre+taille"};
    lignes += Statuts[int(statut)];
    lignes += '\t';
    lignes += QByteArray::number(morceau.Taille);
    lignes += '\t';
    lignes += Champ(morceau.Chemin);
    lignes += '\t';
    lignes += Champ(morceau.Titre);
    lignes += '\n';
  }
  QByteArray lignes;
};

}  // namespace

int Chercher(Etat& etat, const QStringList& arguments) {
  QTextStream erreurs(stderr);
  QStringList reste = arguments;
  // Recognised in first place only: "G: --resume" keeps two arguments and gets the usage with code
  // 2.
  const bool resume = !reste.isEmpty() && reste.first() == QLatin1String("--resume");
  if (resume) reste.removeFirst();
  if (reste.size() != 1) {
    erreurs << Usage;
    return 2;
  }
  QString lecteur;
  if (!LireArguments(erreurs, [&] { lecteur = LecteurArgument(reste.first()); })) return 2;
  if (!LecteurConnu(*etat.Fso, lecteur, erreurs)) return 1;
  etat.LecteurCD = lecteur;
  etat.ModeAnalyse = ModeRecherche;
  etat.Abandon = 0;
  UtilisateurCommande utilisateur;
  ReceveurLignes receveur;
  const QString resumeTexte = AnalyserCD(etat, utilisateur, receveur);
  // An analysis that ended without finishing counts as abandoned even when Abandon is not set, so
  // a partial list is not printed.
  if (!FinParcours(etat, etat.Abandon == 1 || etat.AnalyseTerminee != 1,
                   QStringLiteral("Recherche sur %1 abandonnée").arg(lecteur), erreurs))
    return 1;
  SortieStandard sortie;
  if (resume) {
    sortie.Ecrire(resumeTexte.toUtf8());
    sortie.Ecrire("\n");
  } else {
    sortie.Ecrire(receveur.lignes);
  }
  return FinirSortie(sortie);
}
