#include "scan/morceauxconnus.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "core/morceau.h"
#include "core/proprietesaudio.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/requete.h"

namespace {

// The size and modification time of the file at `natif` (following a link, as the opening
// does), nothing when it is missing or is a folder.
std::optional<std::pair<qint64, qint64>> TailleEtDate(const QString& natif) {
#ifdef Q_OS_UNIX
  struct stat etat {};
  if (::stat(QFile::encodeName(natif).constData(), &etat) != 0 || S_ISDIR(etat.st_mode)) return std::nullopt;
  return std::pair{qint64(etat.st_size), qint64(etat.st_mtim.tv_sec) * 1000000000 + etat.st_mtim.tv_nsec};
#else
  const QFileInfo info(natif);
  if (!info.exists() || info.isDir()) return std::nullopt;
  return std::pair{info.size(), info.lastModified().toMSecsSinceEpoch() * 1000000};
#endif
}

std::optional<int> Entier(const Requete& r, int colonne) {
  const QVariant v = r.Champ(colonne);
  if (v.isNull()) return std::nullopt;
  return int(v.toLongLong());
}

}  // namespace

MorceauxConnus MorceauxConnus::Charger(BaseSqlite& base, const QString& cd) {
  MorceauxConnus charges;
  if (!TableProprietesExiste(base)) return charges;
  // Every row of the CD in its order; one without a usable side row is counted, not known. A
  // row whose size was changed by hand no longer says what the file gives.
  for (Requete r(base,
                 QStringLiteral("SELECT l.Fichier, l.Nom, p.Taille, p.Modification, p.Duree, p.Debit, p.Frequence, p.Canaux,"
                                " l.Compilation, l.Type, l.NomCompil, l.FichierCompil, p.Modification IS NOT NULL AND p.Taille = l.Taille"
                                " FROM Listdonnees l LEFT JOIN ProprietesAudio p"
                                " ON p.Compilation = l.Compilation AND p.Fichier = l.Fichier"
                                " WHERE l.Compilation = ? ORDER BY l.rowid"),
                 {cd});
       !r.Fin(); r.Suivant()) {
    const qsizetype rang = charges.lignesCD++;
    if (r.Entier(12) != 1) continue;
    Connu connu;
    connu.Rang = rang;
    connu.Compilation = r.Texte(8);
    connu.Type = r.Texte(9);
    connu.NomCompil = r.Texte(10);
    connu.FichierCompil = r.Texte(11);
    connu.Titre = r.Texte(1);
    connu.Taille = r.Entier(2);
    connu.Modification = r.Entier(3);
    if (!r.Champ(4).isNull()) connu.Proprietes.DureeMs = r.Entier(4);
    connu.Proprietes.DebitKbits = Entier(r, 5);
    connu.Proprietes.FrequenceHz = Entier(r, 6);
    connu.Proprietes.Canaux = Entier(r, 7);
    // Two rows of one path: the first stands for both, as a reading would give one title.
    const QString fichier = r.Texte(0);
    if (!charges.connus.contains(fichier)) charges.connus.insert(fichier, std::move(connu));
  }
  return charges;
}

std::optional<TitreEtTaille> MorceauxConnus::Reprendre(const QString& stocke, const QString& natif) const {
  const auto trouve = connus.constFind(stocke);
  if (trouve == connus.cend()) return std::nullopt;
  const auto etat = TailleEtDate(natif);
  if (!etat || etat->first != trouve->Taille || etat->second != trouve->Modification) return std::nullopt;
  TitreEtTaille lu;
  lu.TitreLu = trouve->Titre;
  lu.TailleLue = etat->first;
  lu.ModificationLue = etat->second;
  lu.Proprietes = trouve->Proprietes;
  return lu;
}

bool MorceauxConnus::MemeLigne(const QString& stocke, qsizetype rang, const QString& cd, const QString& type) const {
  const auto trouve = connus.constFind(stocke);
  if (trouve == connus.cend()) return false;
  return trouve->Rang == rang && trouve->Compilation == cd && trouve->Type == type &&
         trouve->NomCompil == AvecNomCD(CouperTitre(trouve->Titre), cd) && trouve->FichierCompil == AvecNomCD(stocke, cd) &&
         CouperTitre(trouve->Titre) == trouve->Titre;
}
