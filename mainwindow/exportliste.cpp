#include "mainwindow/exportliste.h"

#include <QByteArray>
#include <QFileInfo>
#include <QSaveFile>

#include "core/chemins.h"
#include "core/modelemorceaux.h"
#include "core/proprietesaudio.h"
#include "core/requeteliste.h"
#include "core/utilisateur.h"
#include "lecture/disponibilitelecteurs.h"
#include "platform/lecteurs/erreures.h"
#include "platform/sqlite/requete.h"

namespace {

// Rows are gathered into blocks of this size before they are written or converted.
constexpr qsizetype TailleBloc = 1 << 16;

struct EchecEcriture {};

// Why a save file could not be opened, numbered as the drive service numbers it.
int NumeroEchecOuverture(const QString& fichier) {
  const QFileInfo info(fichier);
  const QFileInfo dossier(info.absolutePath());
  if (!dossier.isDir()) return CheminIntrouvable;
  if (!dossier.isWritable() || info.isDir() || (info.exists() && !info.isWritable())) return PermissionRefusee;
  return ErreurAccesChemin;
}

// The list's lines, each ended by CR LF, handed over in blocks of about TailleBloc bytes.
void ParcourirBlocs(BaseSqlite& base, const ListeExportee& liste, bool chemin, const QString& lecteurCD,
                    const std::function<void(const QByteArray&)>& prendre) {
  QByteArray bloc;
  bloc.reserve(TailleBloc + 1024);
  ParcourirListe(base, liste, chemin, lecteurCD, [&](QByteArrayView ligne) {
    bloc.append(ligne.data(), ligne.size());
    bloc.append("\r\n", 2);
    if (bloc.size() >= TailleBloc) {
      prendre(bloc);
      bloc.resize(0);
    }
  });
  prendre(bloc);
}

// One whole attempt: 0 once the file is replaced, else the failure's number.
int EcrireFichier(BaseSqlite& base, const ListeExportee& liste, bool chemin, const QString& lecteurCD,
                  const QString& fichier) {
  QSaveFile sortie(fichier);
  if (!sortie.open(QIODevice::WriteOnly)) return NumeroEchecOuverture(fichier);
  try {
    ParcourirBlocs(base, liste, chemin, lecteurCD, [&](const QByteArray& bloc) {
      if (sortie.write(bloc) != bloc.size()) throw EchecEcriture{};
    });
  } catch (const EchecEcriture&) {
    // Left uncommitted, the save file is thrown away and the old file stays whole.
    return ErreurAccesChemin;
  }
  return sortie.commit() ? 0 : ErreurAccesChemin;
}

// The side table under names of its own: the list's conditions and order name Listdonnees'
// columns bare. Its keys compare byte for byte, so its primary key finds each row.
const char* const JointureProprietes =
    " LEFT JOIN (SELECT Compilation AS CompilationProprietes, Fichier AS FichierProprietes, Duree, Debit,"
    " Frequence, Canaux FROM ProprietesAudio) AS Proprietes"
    " ON Proprietes.CompilationProprietes = Listdonnees.Compilation COLLATE BINARY"
    " AND Proprietes.FichierProprietes = Listdonnees.Fichier COLLATE BINARY";

std::optional<qint64> Nombre(const Requete& ligne, int colonne) {
  const QVariant valeur = ligne.Champ(colonne);
  if (valeur.isNull()) return std::nullopt;
  return valeur.toLongLong();
}

}  // namespace

QString TexteExporte(const QString& texte, bool chemin, const QString& lecteurCD) {
  return chemin ? CheminReel(texte, lecteurCD) : texte;
}

void ParcourirListe(BaseSqlite& base, const ListeExportee& liste, bool chemin, const QString& lecteurCD,
                    const std::function<void(QByteArrayView)>& ligne) {
  const auto donner = [&](QByteArrayView octets) {
    if (chemin && octets.startsWith('['))
      ligne(TexteExporte(QString::fromUtf8(octets), true, lecteurCD).toUtf8());
    else
      ligne(octets);
  };
  const RequeteListe& requete = liste.Source;
  if (!liste.Lignes) {
    for (Requete RsCatalogue(base, requete.Selection(requete.ChampAffiche), requete.Valeurs); !RsCatalogue.Fin();
         RsCatalogue.Suivant())
      donner(RsCatalogue.Octets(0));
    return;
  }
  for (int i = 0; i < liste.Lignes->Nombre(); ++i) donner(liste.Lignes->Texte(i).toUtf8());
}

bool EnregistrerListe(BaseSqlite& base, const ListeExportee& liste, bool chemin, const QString& lecteurCD,
                      const QString& fichier, Utilisateur& utilisateur) {
  for (;;) {
    const int numero = EcrireFichier(base, liste, chemin, lecteurCD, fichier);
    if (numero == 0) return true;
    if (!utilisateur.ErreurReessayer(DescriptionErreurES(numero), TitreBoiteErreur)) return false;
  }
}

QString CopierListe(BaseSqlite& base, const ListeExportee& liste, bool chemin, const QString& lecteurCD) {
  QString texte;
  // Converted a block at a time: no list of rows, and one conversion call per block.
  ParcourirBlocs(base, liste, chemin, lecteurCD, [&](const QByteArray& bloc) { texte += QString::fromUtf8(bloc); });
  return texte;
}

void ParcourirListeDetaillee(BaseSqlite& base, const RequeteListe& requete, ServiceLecteurs& fso,
                             const QString& lecteurCD, const std::function<void(const LigneDetaillee&)>& ligne) {
  const bool proprietes = TableProprietesExiste(base);
  QString champs = QStringLiteral("Nom, Fichier, Taille, Compilation, Type");
  if (proprietes) champs += QStringLiteral(", Duree, Debit, Frequence, Canaux");
  DisponibiliteLecteurs lecteurs(fso);
  QString reel, natif;
  QByteArray reelOctets, natifOctets;
  LigneDetaillee detail;
  for (Requete RsCatalogue(base, requete.Selection(champs, {}, proprietes ? JointureProprietes : QString()),
                           requete.Valeurs);
       !RsCatalogue.Fin(); RsCatalogue.Suivant()) {
    detail.Titre = RsCatalogue.Octets(0);
    detail.Chemin = RsCatalogue.Octets(1);
    reel = TexteExporte(QString::fromUtf8(detail.Chemin), true, lecteurCD);
    if (detail.Chemin.startsWith('[')) {
      reelOctets = reel.toUtf8();
      detail.Chemin = reelOctets;
    }
    if (lecteurs.Natif(reel, natif) == 0) {
      natifOctets = natif.toUtf8();
      detail.CheminNatif = natifOctets;
    } else {
      detail.CheminNatif = {};
    }
    detail.Taille = Nombre(RsCatalogue, 2);
    detail.CD = RsCatalogue.Octets(3);
    detail.Type = RsCatalogue.Octets(4);
    if (proprietes) {
      const ProprietesAudio lues = ProprietesDeLaLigne(RsCatalogue, 5);
      detail.DureeMs = lues.DureeMs;
      detail.DebitKbits = lues.DebitKbits;
      detail.FrequenceHz = lues.FrequenceHz;
      detail.Canaux = lues.Canaux;
    }
    ligne(detail);
  }
}
