#include "app/copier.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <optional>
#include <vector>

#include "app/champsortie.h"
#include "app/lecteurcommande.h"
#include "app/optionscommande.h"
#include "app/sortiestandard.h"
#include "app/utilisateurcommande.h"
#include "compare/analysecd.h"
#include "compare/copiecd.h"
#include "compare/filtrecopie.h"
#include "core/demarrage.h"
#include "platform/lecteurs/erreures.h"

namespace {

const QString Usage = QStringLiteral(
    "Usage : tunevault-cli copier LECTEUR DOSSIER [--ignorer 0|1|2] [--doublons 0|1|2] [--sans-repertoires] "
    "[--formats MP3,OGG] [--chercher TEXTE] [--existant renommer|sauter|arreter]\n");

struct OptionsCopier {
  QString Lecteur, Dossier;
  uint8_t Ignorer = 0, Doublons = 0, SansRepertoires = 0;
  std::optional<QStringList> Formats;  // nothing: every format of the table
  QString Filtre;
  Utilisateur::ChoixNomExistant Existant = Utilisateur::ChoixNomExistant::RenommerTous;
};

uint8_t Niveau(const QString& option, const QString& valeur) {
  // Compared as text, so that "01", which toInt would read as 1, is refused.
  if (valeur == QLatin1String("0") || valeur == QLatin1String("1") || valeur == QLatin1String("2"))
    return uint8_t(valeur.toInt());
  throw ErreurOption{QStringLiteral("Valeur incorrecte pour %1 : %2 (0, 1 ou 2)").arg(option, valeur)};
}

OptionsCopier LireOptions(const QStringList& arguments) {
  OptionsCopier options;
  QStringList positions;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& option = arguments[i];
    const auto valeur = [&] { return ValeurOption(arguments, i); };
    if (!option.startsWith(QLatin1String("--"))) {
      positions << option;
    } else if (option == QLatin1String("--ignorer")) {
      options.Ignorer = Niveau(option, valeur());
    } else if (option == QLatin1String("--doublons")) {
      options.Doublons = Niveau(option, valeur());
    } else if (option == QLatin1String("--sans-repertoires")) {
      options.SansRepertoires = 1;
    } else if (option == QLatin1String("--formats")) {
      const QStringList extensions = ExtensionsDemandees(valeur());
      if (extensions.isEmpty()) throw ErreurOption{QStringLiteral("Aucun format donné pour --formats")};
      options.Formats = extensions;
    } else if (option == QLatin1String("--chercher")) {
      options.Filtre = FiltreCopie(valeur());
    } else if (option == QLatin1String("--existant")) {
      const QString choix = valeur();
      if (choix == QLatin1String("renommer")) options.Existant = Utilisateur::ChoixNomExistant::RenommerTous;
      else if (choix == QLatin1String("sauter")) options.Existant = Utilisateur::ChoixNomExistant::Sauter;
      else if (choix == QLatin1String("arreter")) options.Existant = Utilisateur::ChoixNomExistant::Arreter;
      else throw ErreurOption{QStringLiteral("Valeur incorrecte pour --existant : %1 (renommer, sauter ou arreter)").arg(choix)};
    } else {
      throw ErreurOption{QStringLiteral("Option inconnue : %1").arg(option)};
    }
  }
  if (positions.size() != 2) throw ErreurOption{Usage.trimmed()};
  options.Lecteur = LecteurArgument(positions[0]);
  options.Dossier = positions[1];
  return options;
}

// The copy selection of the table: every format, or exactly those asked for; a format the
// table does not know is refused, since no track of it could be found.
void ChoisirFormats(TableFormats& table, const std::optional<QStringList>& demandes) {
  // Column 1 is the copy's selection; the list command uses column 0. DernierFormat is the last
  // index in use, not a count, so the bound is inclusive. With --formats OGG the column is cleared
  // here, then set again for OGG below.
  for (int i = 0; i <= table.DernierFormat; ++i) table.SelFormat[i][1] = demandes ? 0 : 1;
  if (!demandes) return;
  for (const QString& extension : *demandes) {
    bool connue = false;
    for (int i = 0; i <= table.DernierFormat; ++i)
      if (table.ExtFormat[i].toUpper() == extension) {
        // The loop goes on after a match, so an extension present twice in the table is selected
        // in both places.
        table.SelFormat[i][1] = 1;
        connue = true;
      }
    if (!connue) throw ErreurOption{QStringLiteral("Format inconnu : %1").arg(extension)};
  }
}

// Tells drive paths from the system's own: "E:" and "E:\Musique" pass, while "E:Musique" and
// "E:/Musique" do not and are then resolved as ordinary file paths. The limit of 128 keeps out
// accented letters, which isLetter accepts.
bool FormeLecteur(const QString& chemin) {
  return chemin.size() >= 2 && chemin[0].isLetter() && chemin[0].unicode() < 128 && chemin[1] == QLatin1Char(':') &&
         (chemin.size() == 2 || chemin[2] == QLatin1Char('\\'));
}

// The destination in drive form, as the copy takes it: "E:\Musique", or a root "E:\".
QString DossierDestination(ServiceLecteurs& fso, const QString& dossier) {
  const ErreurOption horsLecteur{QStringLiteral("Dossier hors de tout lecteur : %1").arg(dossier)};
  QString chemin;
  if (FormeLecteur(dossier)) {
    chemin = dossier.left(1).toUpper() + QStringLiteral(":\\");
    // The system reads a slash as a separator too.
    static const QRegularExpression separateurs(QStringLiteral("[\\\\/]"));
    for (const QString& nom : dossier.mid(2).split(separateurs, Qt::SkipEmptyParts)) {
      // ".." would lead out of the drive's folder, as the same folder given natively would.
      if (nom == QLatin1String(".") || nom == QLatin1String("..")) throw horsLecteur;
      if (!chemin.endsWith(QLatin1Char('\\'))) chemin += QLatin1Char('\\');
      chemin += nom;
    }
  } else {
    const std::optional<QString> lecteur = fso.CheminLecteur(QDir::cleanPath(QFileInfo(dossier).absoluteFilePath()));
    if (!lecteur) throw horsLecteur;
    chemin = *lecteur;
  }
  if (chemin.size() > 3 && chemin.endsWith(QLatin1Char('\\'))) chemin.chop(1);
  return chemin;
}

// Nobody to ask at a taken name: the choice given on the command line, for every clash.
class UtilisateurCopier : public UtilisateurCommande {
 public:
  explicit UtilisateurCopier(ChoixNomExistant choix) : choix(choix) {}
  ReponseNomExistant NomExistant(const QString& ancien, const QString& propose) override {
    // Remembered for Copier, which names this file in its message once CopierCD has returned.
    if (choix == ChoixNomExistant::Arreter) nomArret = ancien;
    // The proposed name goes back only when renaming; the other choices carry an empty name.
    return {choix, choix == ChoixNomExistant::RenommerTous ? propose : QString()};
  }
  QString nomArret;

 private:
  ChoixNomExistant choix;
};

// Every track found, in list order, with the test that left it unticked.
class ReceveurDecisions : public ReceveurAnalyse {
 public:
  void MorceauCopie(const MorceauAnalyse& morceau, DecisionCopie decision) override {
    morceaux.push_back({morceau, decision});
  }
  struct Trouve {
    MorceauAnalyse Morceau;
    DecisionCopie Decision;
  };
  std::vector<Trouve> morceaux;
};

// The lines of the tracks, in list order, as their fate becomes known: each ticked track's
// line follows the lines of the unticked ones before it.
class ReceveurLignes : public ReceveurCopie {
 public:
  // Both arguments are kept by reference: the vector and the output must outlive this object, and
  // the vector must not change while it is in use.
  ReceveurLignes(const std::vector<ReceveurDecisions::Trouve>& trouves, SortieStandard& sortie)
      : trouves(trouves), sortie(sortie) {}

  void MorceauCopie(const MorceauAnalyse& morceau, const QString& destination) override {
    Ecrire(morceau, "copied to " + Champ(destination));
  }
  void MorceauSaute(const MorceauAnalyse& morceau) override { Ecrire(morceau, "skipped: exists"); }
  // The unticked tracks up to the next ticked one: after the last one when the copy is over,
  // up to the track it stopped at otherwise.
  void Finir() { EcrireNonCoches(); }

 private:
  // Relies on the ticked tracks being reported in list order. With A refused by format, B ticked
  // and C filtered out, the report on B writes A's line, steps over B and writes its line; C waits
  // for the next report or for Finir.
  void Ecrire(const MorceauAnalyse& morceau, const QByteArray& issue) {
    EcrireNonCoches();
    // EcrireNonCoches stopped on the ticked track now being reported, or at the end of the list,
    // where there is nothing to step over.
    if (suivant < trouves.size()) ++suivant;
    EcrireLigne(morceau, issue);
  }
  void EcrireNonCoches() {
    // Indexed by the numeric value of DecisionCopie, so the order must follow that enumeration.
    // The loop stops at Coche before the lookup, so a ticked track never takes its text from here.
    static const char* const Raisons[] = {"", "skipped: format", "skipped: filter", "skipped: known", "skipped: repeated"};
    for (; suivant < trouves.size() && trouves[suivant].Decision != DecisionCopie::Coche; ++suivant)
      EcrireLigne(trouves[suivant].Morceau, Raisons[int(trouves[suivant].Decision)]);
  }
  void EcrireLigne(const MorceauAnalyse& morceau, const QByteArray& issue) {
    sortie.Ecrire(Champ(morceau.Chemin));
    sortie.Ecrire("\t");
    sortie.Ecrire(issue);
    sortie.Ecrire("\n");
  }

  const std::vector<ReceveurDecisions::Trouve>& trouves;
  SortieStandard& sortie;
  size_t suivant = 0;
};

}  // namespace

int Copier(Etat& etat, const QStringList& arguments) {
  QTextStream erreurs(stderr);
  OptionsCopier options;
  QString destination;
  if (!LireArguments(erreurs, [&] {
        options = LireOptions(arguments);
        ChoisirFormats(etat.Formats, options.Formats);
        destination = DossierDestination(*etat.Fso, options.Dossier);
      }))
    return 2;
  if (!LecteurConnu(*etat.Fso, options.Lecteur, erreurs)) return 1;
  try {
    etat.Fso->Dossier(destination);
  } catch (const ErreurES& erreur) {
    erreurs << QStringLiteral("Dossier de destination %1 : %2\n").arg(destination, erreur.Description);
    return 1;
  }

  // The options of this run only: the settings file is not written by the command.
  etat.LecteurCD = options.Lecteur;
  etat.OptionIgnorer = options.Ignorer;
  etat.OptionDoublons = options.Doublons;
  etat.SansRepertoires = options.SansRepertoires;
  etat.FiltreTexte = options.Filtre;
  etat.LecteurDestination = destination.left(2);
  etat.DossierDestination = destination;
  etat.ModeAnalyse = ModeCopie;
  etat.Abandon = 0;

  UtilisateurCopier utilisateur(options.Existant);
  ReceveurDecisions decisions;
  AnalyserCD(etat, utilisateur, decisions);
  if (!FinParcours(etat, etat.Abandon == 1 || etat.AnalyseTerminee != 1,
                   QStringLiteral("Copie de %1 abandonnée : rien n'a été copié").arg(options.Lecteur), erreurs))
    return 1;

  QList<MorceauAnalyse> coches;
  for (const ReceveurDecisions::Trouve& trouve : decisions.morceaux)
    if (trouve.Decision == DecisionCopie::Coche) coches << trouve.Morceau;
  SortieStandard sortie;
  ReceveurLignes lignes(decisions.morceaux, sortie);
  const ResultatCopieCD resultat = CopierCD(etat, utilisateur, coches, &lignes);
  lignes.Finir();
  if (resultat.Fin == FinCopie::Terminee) return FinirSortie(sortie, QStringLiteral("Copie terminée"));
  // The lines before the stop go out first, the reason after them.
  FinirSortie(sortie);
  if (resultat.Fin == FinCopie::Arretee)
    erreurs << QStringLiteral("Copie arrêtée : %1 existe déjà\n").arg(utilisateur.nomArret);
  else
    erreurs << QStringLiteral("Copie de %1 abandonnée\n").arg(options.Lecteur);
  return 1;
}
