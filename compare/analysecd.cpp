/*
 * Analyses a CD in three stages: LireCD lists the drive's files and reads their titles into a
 * ListeAnalyse, the list is sorted, then each track is looked up through Comparaison and handed to
 * the receiver. Etat carries the options in and the counters and totals out, and its Abandon field
 * is how a cancel travels: each stage checks it and AnalyserCD then returns an empty text. Steps
 * that can fail run inside AvecReessai, so each of them must be able to start again from nothing.
 */
#include "compare/analysecd.h"

#include <QFile>
#include <optional>
#include <string>
#include <unordered_set>

#include "compare/lecturetitres.h"
#include "compare/listeanalyse.h"
#include "compare/questioncatalogue.h"
#include "compare/requetesanalyse.h"
#include "core/avancement.h"
#include "core/demarrage.h"
#include "core/formatertaille.h"
#include "core/morceau.h"
#include "core/reessai.h"
#include "core/utilisateur.h"
#include "platform/sqlite/comparaison.h"
#include "scan/cataloguercd.h"
#include "scan/extensionsconnues.h"
#include "scan/listerfichiers.h"
#include "tags/lecture.h"

namespace {

const QString TexteFiltrage = QStringLiteral("Filtrage des morceaux en cours...");

// The list file goes as soon as the titles are read, or when the analysis stops.
class FichierListeTemporaire {
 public:
  explicit FichierListeTemporaire(QString chemin) : chemin(std::move(chemin)) {}
  ~FichierListeTemporaire() { QFile::remove(chemin); }
  const QString& Chemin() const { return chemin; }

 private:
  QString chemin;
};

// Walks the drive and reads every title; false when the user cancelled.
bool LireCD(Etat& etat, Utilisateur& utilisateur, ListeAnalyse& liste) {
  // A LecteurCD of "e: [DATA]" gives "E:\": the volume label is dropped.
  const QString racine = etat.LecteurCD.left(2).toUpper() + QLatin1Char('\\');
  const FichierListeTemporaire fichierListe(PrendreFichierListe(etat));
  utilisateur.Progression(TexteLecture, -1);
  if (etat.Abandon == 1) return false;
  // Retry walks the drive again.
  if (!AvecReessai(etat, utilisateur, [&] { ListerFichiers(etat, utilisateur, fichierListe.Chemin(), racine); }) ||
      etat.Abandon == 1)
    return false;
  // Retry reads the list file again from its start.
  const auto lu = AvecReessai(etat, utilisateur, [&] {
    // Both are emptied inside the retried step; otherwise the tracks read before a failure would
    // be in the list twice.
    liste.Vider();
    etat.NbMorceaux = 0;
    Avancement avancement(etat.Abandon, utilisateur, TexteAvancement(TexteAnalyse, 0), 0, TexteAnalyse);
    qint64 lignes = 0;
    const int type = etat.Fso->LecteurParNom(racine.left(2)).Type;
    const auto recevoir = [&](const QString& chemin, const TitreEtTaille& titre) {
      // Counts every line, even one whose title could not be read, because the percentage is
      // measured against NbFichiers. NbMorceaux counts only the tracks kept in the list.
      ++lignes;
      if (titre.TitreLu != TitreErreur) {
        // Compared and shown as the catalogue stores it.
        liste.Ajouter({CouperTitre(titre.TitreLu), chemin, titre.TailleLue, titre.Proprietes});
        ++etat.NbMorceaux;
      }
      return avancement.Avancer(PourcentageFait(lignes, etat.NbFichiers));
    };
    // A slow file keeps the window painting, and Cancel answered, while it is read.
    const auto patienter = [&] { return avancement.Avancer(PourcentageFait(lignes, etat.NbFichiers)); };
    LireTitresListe(*etat.Fso, fichierListe.Chemin(), racine, type, recevoir, patienter);
  });
  // Two ways to cancel: at the error question, which leaves `lu` empty, or during the reading,
  // where the step ends normally and only Abandon tells.
  return lu && etat.Abandon != 1;
}

// The lookups of one analysis, prepared once.
class Comparaison {
 public:
  Comparaison(Etat& etat, Utilisateur& utilisateur)
      : etat(etat), utilisateur(utilisateur), extensions(etat.Formats), filtre(etat.FiltreTexte.toUtf8()) {
    // A filter whose base form is empty counts as no filter: the tests below look at filtreBase,
    // not at FiltreTexte.
    if (!etat.FiltreTexte.isEmpty()) FormeDeBase(etat.FiltreTexte.toStdString(), filtreBase);
  }

  // Prepares the statements of the mode; false when the user cancelled at an error.
  bool Preparer() {
    return bool(AvecReessai(etat, utilisateur, [&] {
      // Only the statements of the current mode are made, so Statut may be called in search mode
      // only and Decision in copy mode only. With OptionIgnorer at 0 `catalogue` stays empty and
      // Decision skips that test.
      if (etat.ModeAnalyse == ModeRecherche) {
        titreConnu.emplace(*etat.BaseCatalogue, SqlTitreConnu);
        tailleConnue.emplace(*etat.BaseCatalogue, SqlTitreEtTailleConnus);
      } else if (etat.OptionIgnorer != 0) {
        catalogue.emplace(*etat.BaseCatalogue, SqlCatalogueCopie(etat.OptionIgnorer, !filtreBase.empty()).c_str());
      }
    }));
  }

  // The status of a track; nothing when the user cancelled at an error.
  std::optional<StatutMorceau> Statut(const MorceauAnalyse& morceau) {
    const Valeurs v(morceau, extensions.Type(morceau.Chemin));
    const std::optional<bool> titre = Demander(*titreConnu, v, false);
    if (!titre) return std::nullopt;
    // An unknown title settles it, and the second lookup is spared.
    if (!*titre) return StatutMorceau::Nouveau;
    const std::optional<bool> taille = Demander(*tailleConnue, v, true);
    if (!taille) return std::nullopt;
    return *taille ? StatutMorceau::TitreEtTailleConnus : StatutMorceau::TitreConnu;
  }

  // Whether a track starts ticked, or the first test that failed; nothing on a cancel.
  std::optional<DecisionCopie> Decision(const MorceauAnalyse& morceau) {
    const int index = extensions.Index(morceau.Chemin);
    // The index is tested first: a negative one, for an unknown extension, must not reach
    // SelFormat.
    if (index < 0 || etat.Formats.SelFormat[size_t(index)][1] == 0) return DecisionCopie::Format;
    if (!filtreBase.empty()) {
      // Title and path are searched as one string, so the filter "Rock" also keeps a track whose
      // folder is E:\Rock.
      FormeDeBase((morceau.Titre + morceau.Chemin).toStdString(), forme);
      if (forme.find(filtreBase) == std::string::npos) return DecisionCopie::Filtre;
    }
    if (catalogue) {
      const Valeurs v(morceau, etat.Formats.ExtFormat[size_t(index)].toUpper());
      // The size and the filter are bound under the same conditions that chose the SQL text in
      // Preparer; change both places together.
      const std::optional<bool> connu = Demander(*catalogue, v, etat.OptionIgnorer == 2, !filtreBase.empty());
      if (!connu) return std::nullopt;
      if (*connu) return DecisionCopie::Connu;
    }
    if (etat.OptionDoublons != 0) {
      // Kept in memory for this analysis only: the catalogue is never written.
      PlierCasse(morceau.Titre.toStdString(), forme);
      // The zero byte parts the title from the size. Without it "Top 1" of 23 bytes and "Top 12"
      // of 3 bytes would both give "top 123" and pass for repeats.
      if (etat.OptionDoublons == 2) forme += '\0' + std::to_string(morceau.Taille);
      // Last of the tests, so only tracks that passed the others are remembered: one left unticked
      // for its format does not make a later one a repeat. Among equals, the first in title order
      // is ticked.
      if (!dejaVus.insert(forme).second) return DecisionCopie::Repete;
    }
    return DecisionCopie::Coche;
  }

 private:
  struct Valeurs {
    Valeurs(const MorceauAnalyse& morceau, const QString& type)
        : Titre(morceau.Titre.toUtf8()), Type(type.toUtf8()), Taille(morceau.Taille) {}
    QByteArray Titre, Type;
    qint64 Taille;
  };

  // Retry asks the same lookup again.
  std::optional<bool> Demander(QuestionCatalogue& question, const Valeurs& v, bool avecTaille, bool avecFiltre = false) {
    return AvecReessai(etat, utilisateur, [&] {
      // The numbers are the parameter positions in the SQL texts: 1 title, 2 type, 3 size, 4
      // filter. An empty result means a cancel, while false means that the catalogue has no such
      // track.
      question.LierTexte(1, v.Titre);
      question.LierTexte(2, v.Type);
      if (avecTaille) question.LierEntier(3, v.Taille);
      if (avecFiltre) question.LierTexte(4, filtre);
      return question.Existe();
    });
  }

  Etat& etat;
  Utilisateur& utilisateur;
  const ExtensionsConnues extensions;
  const QByteArray filtre;  // bound as the copy's catalogue test's filter text
  // `forme` is a work buffer shared by the filter and repeat tests; its content means nothing
  // between two calls.
  std::string filtreBase, forme;
  std::optional<QuestionCatalogue> titreConnu, tailleConnue, catalogue;
  std::unordered_set<std::string> dejaVus;
};

// Adds a track to the totals of both methods. Method 1 knows a track by its title: known sizes in
// [0], new ones in [2]. Method 2 wants the size as well: known in [1], new in [3]. A 500-byte
// track with status TitreConnu raises m1 and adds 500 to [0] and to [3].
void Enregistrer(Etat& etat, const MorceauAnalyse& morceau, StatutMorceau statut, qint64& m1, qint64& m2) {
  const double taille = double(morceau.Taille);
  if (statut != StatutMorceau::Nouveau) {
    ++m1;
    etat.TotauxTaille[0] += taille;
  } else {
    etat.TotauxTaille[2] += taille;
  }
  if (statut == StatutMorceau::TitreEtTailleConnus) {
    ++m2;
    etat.TotauxTaille[1] += taille;
  } else {
    etat.TotauxTaille[3] += taille;
  }
}

// New tracks are what remains of the total: with 10 tracks, m1 = 4 and m2 = 3, method 1 announces
// 6 new ones and method 2 announces 7.
QString ResumeRecherche(const Etat& etat, qint64 m1, qint64 m2) {
  const qint64 n = etat.NbMorceaux;
  const auto ligne = [&](int methode, qint64 connus, double tailleNouveaux, double tailleConnus) {
    return QStringLiteral("Méthode %1 : %2 nouveaux morceaux (%3) sur %4 - %5 morceaux déjà mémorisés (%6).")
        .arg(QString::number(methode), QString::number(n - connus), FormaterTaille(tailleNouveaux), QString::number(n),
             QString::number(connus), FormaterTaille(tailleConnus));
  };
  return QStringLiteral("Analyse terminée.\r\n\n") + ligne(1, m1, etat.TotauxTaille[2], etat.TotauxTaille[0]) +
         QStringLiteral("\r\n") + ligne(2, m2, etat.TotauxTaille[3], etat.TotauxTaille[1]);
}

}  // namespace

QString AnalyserCD(Etat& etat, Utilisateur& utilisateur, ReceveurAnalyse& receveur) {
  // Cleared before anything can be cancelled, so an analysis that stops early leaves
  // AnalyseTerminee at 0 and no totals of the previous one.
  etat.AnalyseTerminee = 0;
  etat.TailleSelection = 0;
  etat.CopieDemandee = 0;
  etat.TotauxTaille.fill(0);
  etat.TextesTaille.fill(QString());
  etat.NbMorceaux = 0;
  etat.NbSelectionnes = 0;

  ListeAnalyse liste;
  if (!LireCD(etat, utilisateur, liste)) return {};
  // The window keeps painting while a large CD is sorted.
  const QString texteTri = TexteAvancement(TexteAnalyse, 100);
  if (!liste.Trier([&] {
        utilisateur.Progression(texteTri, 100);
        return etat.Abandon != 1;
      }))
    return {};

  Comparaison comparaison(etat, utilisateur);
  if (!comparaison.Preparer()) return {};
  const bool recherche = etat.ModeAnalyse == ModeRecherche;
  const qint64 total = liste.Nombre();
  qint64 m1 = 0, m2 = 0;
  // Counted again from 0 as the tracks are filtered; `total` keeps the full number for the
  // percentage.
  etat.NbMorceaux = 0;
  Avancement avancement(etat.Abandon, utilisateur, TexteAvancement(TexteFiltrage, 0), 0, TexteFiltrage);
  for (qsizetype i = 0; i < liste.Nombre(); ++i) {
    const MorceauAnalyse& morceau = liste[i];
    if (recherche) {
      const std::optional<StatutMorceau> statut = comparaison.Statut(morceau);
      if (!statut) return {};
      ++etat.NbMorceaux;
      Enregistrer(etat, morceau, *statut, m1, m2);
      receveur.MorceauRecherche(morceau, *statut);
    } else {
      const std::optional<DecisionCopie> decision = comparaison.Decision(morceau);
      if (!decision) return {};
      ++etat.NbMorceaux;
      // In copy mode [0] holds the size of every track found, ticked or not, unlike in search
      // mode.
      etat.TotauxTaille[0] += double(morceau.Taille);
      // The check list counts only the user's later changes: the engine counts its own ticks.
      if (*decision == DecisionCopie::Coche) {
        ++etat.NbSelectionnes;
        etat.TailleSelection += double(morceau.Taille);
      }
      receveur.MorceauCopie(morceau, *decision);
    }
    if (!avancement.Avancer(PourcentageFait(etat.NbMorceaux, total))) return {};
  }

  etat.AnalyseTerminee = 1;
  if (recherche) return ResumeRecherche(etat, m1, m2);
  // Must be set before ResumeCopie, which reads this text. It stays valid while ticks change,
  // since the tracks found do not.
  etat.TextesTaille[0] = FormaterTaille(etat.TotauxTaille[0]);
  return ResumeCopie(etat);
}

QString ResumeCopie(const Etat& etat) {
  return QStringLiteral("Analyse terminée.\r\n\n%1 morceaux sélectionnés (%2) sur %3 morceaux trouvés (%4).")
      .arg(QString::number(etat.NbSelectionnes), FormaterTaille(etat.TailleSelection), QString::number(etat.NbMorceaux),
           etat.TextesTaille[0]);
}
