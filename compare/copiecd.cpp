#include "compare/copiecd.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <algorithm>

#include <sys/stat.h>

#include "core/avancement.h"
#include "core/demarrage.h"
#include "core/formatertaille.h"
#include "core/reessai.h"
#include "core/utilisateur.h"
#include "platform/lecteurs/fichiers.h"

namespace {

const QString CaracteresInterdits = QStringLiteral("\\/:*?<>|\"");
// Between two progress calls inside a file, unless the percentage moved.
constexpr qint64 IntervalleProgression = 40;

// The longest start of `texte` that holds in `octets` bytes, cut between two characters as
// the user sees them (an accent stays on its letter).
QString DebutTenant(const QString& texte, qsizetype octets) {
  QTextBoundaryFinder limites(QTextBoundaryFinder::Grapheme, texte);
  qsizetype garde = 0;
  for (qsizetype position = limites.toNextBoundary(); position > 0 && OctetsNom(texte.left(position)) <= octets;
       position = limites.toNextBoundary())
    garde = position;
  return texte.left(garde);
}

QString JoindreNatif(const QString& dossier, const QString& nom) {
  return dossier.endsWith(QLatin1Char('/')) ? dossier + nom : dossier + QLatin1Char('/') + nom;
}

[[noreturn]] void LeverNomme(const ErreurES& erreur, const QString& cheminLecteur);

// How the copy of one track ended.
enum class IssueMorceau { Copie, Saute, Arrete, Abandonne };

class Copie {
 public:
  Copie(Etat& etat, Utilisateur& utilisateur, ReceveurCopie* receveur)
      : etat(etat), utilisateur(utilisateur), receveur(receveur) {}

  IssueMorceau CopierMorceau(const MorceauAnalyse& morceau);
  bool Synchroniser();

 private:
  enum class ChoixNom { Libre, Sauter, Arreter };
  IssueMorceau Essayer(const MorceauAnalyse& morceau, const DestinationMorceau& destination);
  ChoixNom ChoisirNom(const QString& dossierNatif, bool pris);
  void CreerDossiers(const QStringList& dossiers);
  QString SourceNative(const QString& source);
  int Pourcentage(qint64 octets) const;

  Etat& etat;
  Utilisateur& utilisateur;
  ReceveurCopie* receveur;
  qint64 octetsFinis = 0;  // of the tracks copied whole
  // One folder written to on each file system, drive form and native.
  QList<std::pair<QString, QString>> dossiersEcrits;
  QList<dev_t> systemesEcrits;
};

// What the copy wrote goes to the disk before the summary says it is there: one syncfs for
// each file system written to costs less than an fsync for each file and folder (see
// bench/bench_copier.sh). A failure is asked as a failed write is.
bool Copie::Synchroniser() {
  for (const auto& [dossier, natif] : dossiersEcrits) {
    const auto fait = AvecReessai(etat, utilisateur, [&] {
      try {
        SynchroniserNatif(natif);
      } catch (const ErreurES& erreur) {
        LeverNomme(erreur, dossier);
      }
    });
    if (!fait) return false;
  }
  return true;
}

IssueMorceau Copie::CopierMorceau(const MorceauAnalyse& morceau) {
  const DestinationMorceau destination =
      DestinationCopie(morceau.Chemin, etat.DossierDestination, etat.SansRepertoires == 1);
  etat.NomFichierCopie = destination.Nom;
  bool premierEssai = true;
  const auto issue = AvecReessai(etat, utilisateur, [&] {
    // After a failure the drives are read again: a disc put back, a folder mounted again.
    if (!premierEssai) etat.Fso->Lecteurs();
    premierEssai = false;
    return Essayer(morceau, destination);
  });
  return issue ? *issue : IssueMorceau::Abandonne;
}

// The failure as the user is asked about it: its description, then the file it concerns.
[[noreturn]] void LeverNomme(const ErreurES& erreur, const QString& cheminLecteur) {
  throw ErreurES(erreur.Numero, erreur.Description + QLatin1Char('\n') + cheminLecteur, erreur.Chemin);
}

IssueMorceau Copie::Essayer(const MorceauAnalyse& morceau, const DestinationMorceau& destination) {
  CreerDossiers(destination.Dossiers);
  QString source, dossierNatif;
  try {
    source = SourceNative(morceau.Chemin);
  } catch (const ErreurES& erreur) {
    LeverNomme(erreur, morceau.Chemin);
  }
  try {
    dossierNatif = etat.Fso->CheminNatif(destination.Dossier);
  } catch (const ErreurES& erreur) {
    LeverNomme(erreur, destination.Dossier);
  }
  const QString texte = QStringLiteral("Copie de ") + morceau.Chemin + QStringLiteral("\r\n\n") + morceau.Titre;
  // Set when the claim found the name taken: it is renamed even if it looks free again, so a
  // file system that answers the two differently cannot keep the copy going round.
  bool prisAuReclamer = false;
  for (;;) {
    switch (ChoisirNom(dossierNatif, prisAuReclamer)) {
      case ChoixNom::Sauter:
        if (receveur) receveur->MorceauSaute(morceau);
        return IssueMorceau::Saute;
      case ChoixNom::Arreter: return IssueMorceau::Arrete;
      case ChoixNom::Libre: break;
    }
    Avancement avancement(etat.Abandon, utilisateur, texte, Pourcentage(octetsFinis), {}, IntervalleProgression);
    if (!avancement.Signaler()) return IssueMorceau::Abandonne;
    qint64 copies = 0;
    const auto suivi = [&](qint64 fait) {
      copies = fait;
      return avancement.Avancer(Pourcentage(octetsFinis + fait));
    };
    IssueCopie issue;
    try {
      issue = CopierFichierNatif(source, JoindreNatif(dossierNatif, etat.NomFichierCopie), suivi);
    } catch (const ErreurES& erreur) {
      LeverNomme(erreur, erreur.Chemin == source ? morceau.Chemin : JoindreChemin(destination.Dossier, etat.NomFichierCopie));
    }
    switch (issue) {
      case IssueCopie::Copiee:
        octetsFinis += copies;
        if (struct stat etatDossier {}; ::stat(QFile::encodeName(dossierNatif).constData(), &etatDossier) == 0 &&
                                       !systemesEcrits.contains(etatDossier.st_dev)) {
          systemesEcrits << etatDossier.st_dev;
          dossiersEcrits.append({destination.Dossier, dossierNatif});
        }
        if (receveur) receveur->MorceauCopie(morceau, JoindreChemin(destination.Dossier, etat.NomFichierCopie));
        return IssueMorceau::Copie;
      case IssueCopie::Arretee: return IssueMorceau::Abandonne;
      // Taken between the check and the claim (or the same name in other letter case on a
      // file system that ignores case): the name is chosen again.
      case IssueCopie::NomPris: prisAuReclamer = true; break;
    }
  }
}

Copie::ChoixNom Copie::ChoisirNom(const QString& dossierNatif, bool pris) {
  // The empty placeholder a killed copy of this track left is not a taken name: the copy
  // takes it over.
  const auto prisMaintenant = [&] {
    const QString chemin = JoindreNatif(dossierNatif, etat.NomFichierCopie);
    return NomNatifPris(chemin) && !PlaceLaisseeParCopie(chemin);
  };
  const int longueurMax = LongueurNomMaxNative(dossierNatif);
  for (pris = pris || prisMaintenant(); pris; pris = prisMaintenant()) {
    const QString propose = NomPropose(etat.NomFichierCopie, longueurMax);
    if (etat.RenommerTous == 1) {
      etat.NomFichierCopie = propose;
      continue;
    }
    // A name that would leave the folder (a pasted "..\x.mp3") or that the file system
    // cannot hold is asked again.
    for (;;) {
      const Utilisateur::ReponseNomExistant reponse = utilisateur.NomExistant(etat.NomFichierCopie, propose);
      if (reponse.Choix == Utilisateur::ChoixNomExistant::Sauter) return ChoixNom::Sauter;
      if (reponse.Choix == Utilisateur::ChoixNomExistant::Arreter) return ChoixNom::Arreter;
      const QString nom = reponse.Nom.trimmed();
      if (!NomFichierSimple(nom) || OctetsNom(nom) > longueurMax) continue;
      if (reponse.Choix == Utilisateur::ChoixNomExistant::RenommerTous) etat.RenommerTous = 1;
      etat.NomFichierCopie = nom;
      break;
    }
  }
  return ChoixNom::Libre;
}

void Copie::CreerDossiers(const QStringList& dossiers) {
  // Most often the folder is already there; one really missing shows as the copy's failure.
  for (const QString& dossier : dossiers) {
    try {
      CreerDossierNatif(etat.Fso->CheminNatif(dossier));
    } catch (const ErreurES&) {
    }
  }
}

// The source's drive must be there: a disc taken out, a drive's folder gone or a stick
// pulled out (its letter no longer listed) is "not ready" rather than a missing file.
QString Copie::SourceNative(const QString& source) {
  QString racine;
  try {
    racine = etat.Fso->CheminNatif(source.left(2) + QLatin1Char('\\'));
  } catch (const ErreurES& erreur) {
    if (erreur.Numero == PeripheriqueIndisponible) LeverErreurES(DisqueNonPret);
    throw;
  }
  if (!QFileInfo(racine).isDir()) LeverErreurES(DisqueNonPret);
  return etat.Fso->CheminNatif(source);
}

int Copie::Pourcentage(qint64 octets) const {
  if (etat.TailleSelection <= 0) return 0;
  return std::clamp(static_cast<int>(static_cast<double>(octets) * 100 / etat.TailleSelection), 0, 100);
}

}  // namespace

QString JoindreChemin(const QString& dossier, const QString& nom) {
  return dossier.endsWith(QLatin1Char('\\')) ? dossier + nom : dossier + QLatin1Char('\\') + nom;
}

qsizetype OctetsNom(const QString& nom) { return QFile::encodeName(nom).size(); }

QString NomPropose(const QString& nom, int longueurMax) {
  const qsizetype point = nom.lastIndexOf(QLatin1Char('.'));
  QString debut = point < 0 ? nom : nom.left(point);
  QString extension = point < 0 ? QString() : nom.mid(point);
  QString numero = QStringLiteral(" 2");
  if (OctetsNom(debut + numero + extension) <= longueurMax) return debut + numero + extension;
  // Cutting and adding " 2" again would give the same name back.
  static const QRegularExpression numerote(QStringLiteral(" ([0-9]{1,9})$"));
  const QRegularExpressionMatch trouve = numerote.match(debut);
  if (trouve.hasMatch()) {
    numero = QStringLiteral(" %1").arg(trouve.captured(1).toInt() + 1);
    debut.chop(trouve.capturedLength());
  }
  // An extension that leaves no room is cut as the rest of the name.
  if (OctetsNom(numero + extension) > longueurMax) {
    debut += extension;
    extension.clear();
  }
  return DebutTenant(debut, longueurMax - OctetsNom(numero + extension)) + numero + extension;
}

bool NomFichierSimple(const QString& nom) {
  if (nom.isEmpty() || nom == QStringLiteral(".") || nom == QStringLiteral("..")) return false;
  return std::none_of(nom.begin(), nom.end(), [](QChar c) {
    return CaracteresInterdits.contains(c) || c.category() == QChar::Other_Control;
  });
}

DestinationMorceau DestinationCopie(const QString& source, const QString& dossierDestination, bool sansRepertoires) {
  DestinationMorceau destination;
  destination.Dossier = dossierDestination;
  if (sansRepertoires) {
    destination.Nom = source.mid(source.lastIndexOf(QLatin1Char('\\')) + 1);
    return destination;
  }
  // What follows "D:\", one folder made for each name before the file's.
  QStringList noms = source.mid(3).split(QLatin1Char('\\'));
  destination.Nom = noms.takeLast();
  for (const QString& nom : noms) {
    if (nom.isEmpty()) continue;
    destination.Dossier = JoindreChemin(destination.Dossier, nom);
    destination.Dossiers << destination.Dossier;
  }
  return destination;
}

QString ResumeFinCopie(const Etat& etat) {
  return QStringLiteral("Copie terminée.\r\n\n%1 morceaux copiés (%2) sur %3 morceaux trouvés (%4).")
      .arg(etat.NbSelectionnes)
      .arg(FormaterTaille(etat.TailleSelection), QString::number(etat.NbMorceaux), etat.TextesTaille[0]);
}

ResultatCopieCD CopierCD(Etat& etat, Utilisateur& utilisateur, const QList<MorceauAnalyse>& coches,
                         ReceveurCopie* receveur) {
  utilisateur.Progression(TexteCopieEnCours, 0);
  etat.RenommerTous = 0;
  // A disc changed or a drive mounted since the analysis.
  etat.Fso->Lecteurs();
  Copie copie(etat, utilisateur, receveur);
  for (const MorceauAnalyse& morceau : coches) {
    switch (copie.CopierMorceau(morceau)) {
      case IssueMorceau::Arrete: return {FinCopie::Arretee, {}};
      case IssueMorceau::Abandonne: etat.Abandon = 1; return {FinCopie::Abandonnee, {}};
      case IssueMorceau::Copie:
      case IssueMorceau::Saute: break;
    }
    if (etat.Abandon == 1) return {FinCopie::Abandonnee, {}};
  }
  if (!copie.Synchroniser()) {
    etat.Abandon = 1;
    return {FinCopie::Abandonnee, {}};
  }
  return {FinCopie::Terminee, ResumeFinCopie(etat)};
}
