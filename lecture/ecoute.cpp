#include "lecture/ecoute.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <cerrno>

#include "core/chemins.h"
#include "core/demarrage.h"
#include "core/formatertaille.h"
#include "core/proprietesaudio.h"
#include "core/reessai.h"
#include "core/requeteliste.h"
#include "core/utilisateur.h"
#include "lecture/disponibilitelecteurs.h"
#include "platform/lecteurs/lecteurs.h"
#include "platform/sqlite/erreursqlite.h"
#include "platform/sqlite/requete.h"

namespace {

// Lines are gathered into blocks of this size before they are written.
constexpr qsizetype TailleBloc = 1 << 16;

// A player with no path, or whose file is gone, is the players window's business.
bool FichierPlayerPresent(const Etat& etat) {
  return !etat.CheminPlayerCourant.isEmpty() && QFileInfo(etat.CheminPlayerCourant).isFile();
}

// A current player whose file is there, the players window asked to correct it as long as
// it says so; false when there is none (or no longer one) to start.
bool PlayerUtilisable(Etat& etat, Utilisateur& utilisateur) {
  for (;;) {
    if (etat.PlayerCourant == 0) return false;
    if (FichierPlayerPresent(etat)) return true;
    if (!utilisateur.CorrigerPlayer()) return false;
  }
}

// The player gets the path as its one argument: no shell reads it, so no character of a
// file name can change the command.
void LancerPlayer(const Etat& etat, const QString& cheminNatif) {
  if (QProcess::startDetached(etat.CheminPlayerCourant, {cheminNatif}, etat.CheminAppli)) return;
  LeverErreurES(QFileInfo(etat.CheminPlayerCourant).isExecutable() ? ErreurAccesChemin : PermissionRefusee);
}

// Why a save file could not be opened, numbered as the drive service numbers it.
int NumeroEchecOuverture(const QString& fichier) {
  const QFileInfo info(fichier);
  const QFileInfo dossier(info.absolutePath());
  if (!dossier.isDir()) return CheminIntrouvable;
  if (!dossier.isWritable() || info.isDir() || (info.exists() && !info.isWritable())) return PermissionRefusee;
  return NumeroErreurSysteme(errno);
}

}  // namespace

bool AppuiListeMorceaux(Etat& etat, Qt::MouseButton bouton, bool listeVide) {
  etat.DoubleClicPermis = 1;
  if (bouton == Qt::LeftButton) {
    etat.ListeArmee = 1;
    etat.AppuiGauche = 1;
  }
  if (bouton != Qt::RightButton) return false;
  etat.DoubleClicPermis = 0;
  return !listeVide && etat.ListeArmee != 0;
}

bool ClicListeMorceaux(Etat& etat, bool listeVide) {
  if (etat.ListeArmee == 0 || etat.AppuiGauche == 0) return false;
  etat.AppuiGauche = 0;
  return !listeVide;
}

bool DoubleClicListeMorceaux(const Etat& etat, bool listeVide) { return etat.DoubleClicPermis != 0 && !listeVide; }

std::optional<InfosTitre> LireInfosTitre(Etat& etat, BaseSqlite& base, qint64 rowid) {
  const Requete RsCatalogue(base, QStringLiteral("SELECT Nom, Fichier, Taille, Compilation FROM Listdonnees WHERE rowid = ?"),
                            {rowid});
  if (RsCatalogue.Fin()) return std::nullopt;
  etat.TailleMorceau = static_cast<double>(RsCatalogue.Entier(2));
  etat.TexteTaille = FormaterTaille(etat.TailleMorceau);
  return InfosTitre{RsCatalogue.Texte(0), CheminReel(RsCatalogue.Texte(1), etat.LecteurCD), etat.TexteTaille,
                    RsCatalogue.Texte(3), ProprietesDuMorceau(base, RsCatalogue.Texte(3), RsCatalogue.Texte(1)).Audio};
}

std::optional<QString> LireFichier(BaseSqlite& base, qint64 rowid) {
  const Requete RsCatalogue(base, QStringLiteral("SELECT Fichier FROM Listdonnees WHERE rowid = ?"), {rowid});
  if (RsCatalogue.Fin()) return std::nullopt;
  return RsCatalogue.Texte(0);
}

QString CheminPourPlayer(ServiceLecteurs& fso, const QString& cheminReel) {
  QString natif;
  const int numero = DisponibiliteLecteurs(fso).Natif(cheminReel, natif);
  if (numero != 0) LeverErreurES(numero);
  return natif;
}

namespace {

// The playlist of the real paths `suivant` gives one after another (false once none is
// left), as EcrirePlaylist describes it.
qint64 EcrirePlaylistDe(ServiceLecteurs& fso, const std::function<bool(QString& reel)>& suivant, const QString& fichier,
                        const std::function<void()>& patienter) {
  DisponibiliteLecteurs lecteurs(fso);
  QElapsedTimer chrono;
  chrono.start();
  QSaveFile sortie(fichier);
  if (!sortie.open(QIODevice::WriteOnly)) LeverErreurES(NumeroEchecOuverture(fichier));
  QByteArray bloc;
  bloc.reserve(TailleBloc + 4096);
  const auto vider = [&] {
    if (sortie.write(bloc) != bloc.size()) LeverErreurES(NumeroErreurSysteme(errno));
    bloc.resize(0);
  };
  qint64 ecrites = 0;
  int premierEchec = 0;
  QString reel, natif;
  while (suivant(reel)) {
    const int numero = lecteurs.Natif(reel, natif);
    if (numero != 0) {
      if (premierEchec == 0) premierEchec = numero;
      continue;
    }
    bloc.append(natif.toUtf8());
    bloc.append("\r\n", 2);
    ++ecrites;
    if (bloc.size() >= TailleBloc) {
      vider();
      if (patienter && chrono.elapsed() >= 100) {
        patienter();
        chrono.restart();
      }
    }
  }
  // Left uncommitted, the save file is thrown away and the old playlist stays whole.
  if (ecrites == 0 && premierEchec != 0) LeverErreurES(premierEchec);
  vider();
  // The commit waits for the disk: the window gets its pause first.
  if (patienter) patienter();
  if (!sortie.commit()) LeverErreurES(NumeroErreurSysteme(errno));
  return ecrites;
}

// Starts the current player on the playlist `ecrire` writes, with the failure handling of
// EcouterTous.
bool EcouterPlaylist(Etat& etat, Utilisateur& utilisateur,
                     const std::function<void(const QString& playlist, const std::function<void()>& patienter)>& ecrire) {
  const QString playlist = etat.CheminAppli + NomPlaylist;
  if (!PlayerUtilisable(etat, utilisateur)) return false;
  const auto patienter = [&] { utilisateur.Progression(QString(), -1); };
  if (!AvecReessai(utilisateur, [&] { ecrire(playlist, patienter); })) return false;
  return AvecReessai(utilisateur, [&] { LancerPlayer(etat, playlist); }).has_value();
}

}  // namespace

qint64 EcrirePlaylist(ServiceLecteurs& fso, BaseSqlite& base, const RequeteListe& requete, const QString& lecteurCD,
                      const QString& fichier, const std::function<void()>& patienter) {
  Requete RsCatalogue(base, requete.Selection(QStringLiteral("Fichier")), requete.Valeurs);
  const auto suivant = [&](QString& reel) {
    if (RsCatalogue.Fin()) return false;
    reel = CheminReel(QString::fromUtf8(RsCatalogue.Octets(0)), lecteurCD);
    RsCatalogue.Suivant();
    return true;
  };
  return EcrirePlaylistDe(fso, suivant, fichier, patienter);
}

qint64 EcrirePlaylist(ServiceLecteurs& fso, const QStringList& chemins, const QString& lecteurCD,
                      const QString& fichier, const std::function<void()>& patienter) {
  qsizetype rang = 0;
  const auto suivant = [&](QString& reel) {
    if (rang >= chemins.size()) return false;
    reel = CheminReel(chemins[rang++], lecteurCD);
    return true;
  };
  return EcrirePlaylistDe(fso, suivant, fichier, patienter);
}

bool EcouterTitre(Etat& etat, Utilisateur& utilisateur, const QString& fichier) {
  const QString reel = CheminReel(fichier, etat.LecteurCD);
  if (!PlayerUtilisable(etat, utilisateur)) return false;
  // Retry maps the path again: the disc may have been put in meanwhile.
  return AvecReessai(utilisateur, [&] { LancerPlayer(etat, CheminPourPlayer(*etat.Fso, reel)); }).has_value();
}

bool EcouterTous(Etat& etat, Utilisateur& utilisateur, BaseSqlite& base, const RequeteListe& requete) {
  return EcouterPlaylist(etat, utilisateur, [&](const QString& playlist, const std::function<void()>& patienter) {
    EcrirePlaylist(*etat.Fso, base, requete, etat.LecteurCD, playlist, patienter);
  });
}

bool EcouterListe(Etat& etat, Utilisateur& utilisateur, const QStringList& chemins) {
  return EcouterPlaylist(etat, utilisateur, [&](const QString& playlist, const std::function<void()>& patienter) {
    EcrirePlaylist(*etat.Fso, chemins, etat.LecteurCD, playlist, patienter);
  });
}
