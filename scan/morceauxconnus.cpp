#include "scan/morceauxconnus.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

#include "core/morceau.h"
#include "core/proprietesaudio.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/requete.h"
#include "tags/versionlecteurs.h"

// The folder of the last file looked at, kept open (O_PATH: nothing is read) so that the next
// files of the same folder are looked up by their name alone: the walk gives a folder's files
// one after the other, and each full path looked up again would cost most of a stat.
struct MorceauxConnus::Dossier {
  QString Chemin;  // native, ending with its separator
#ifdef Q_OS_UNIX
  int Descripteur = -1;
  ~Dossier() {
    if (Descripteur >= 0) ::close(Descripteur);
  }
#endif

  // The size and modification time of the file at `natif` (following a link, as the opening
  // does), nothing when it is missing or is a folder.
  std::optional<EtatFichier> Etat(const QString& natif) {
#ifdef Q_OS_UNIX
    const qsizetype separateur = natif.lastIndexOf(QLatin1Char('/'));
    const QStringView dossier = QStringView(natif).left(separateur + 1);
    if (dossier != Chemin || Descripteur < 0) {
      if (Descripteur >= 0) ::close(Descripteur);
      Chemin = dossier.toString();
      Descripteur = ::open(Chemin.isEmpty() ? "." : QFile::encodeName(Chemin).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    if (Descripteur < 0) return std::nullopt;
    return EtatDansDossier(Descripteur, QFile::encodeName(natif.mid(separateur + 1)));
#else
    const QFileInfo info(natif);
    if (!info.exists() || info.isDir()) return std::nullopt;
    return EtatFichier{info.size(), info.lastModified().toMSecsSinceEpoch() * 1000000};
#endif
  }
};

MorceauxConnus::MorceauxConnus() = default;
MorceauxConnus::~MorceauxConnus() = default;
MorceauxConnus::MorceauxConnus(MorceauxConnus&&) noexcept = default;
MorceauxConnus& MorceauxConnus::operator=(MorceauxConnus&&) noexcept = default;

MorceauxConnus MorceauxConnus::Charger(BaseSqlite& base, const QString& cd) {
  MorceauxConnus charges;
  if (!TableProprietesExiste(base)) return charges;
  // The CD's rows from its index alone: how many, and the rowids they span.
  const Requete etendue(
      base, QStringLiteral("SELECT count(*), min(rowid), max(rowid) FROM Listdonnees WHERE Compilation = ?"), {cd});
  const qint64 nombre = etendue.Entier(0);
  if (nombre == 0) return charges;
  charges.connus.reserve(nombre);
  // The side rows of the name as given, in one range of their key; then the CD's rows, in
  // the order of the index of CD names, each joined to its side row here: a lookup of the
  // key per row would cost the engine twice these two reads.
  for (Requete p(base,
                 QStringLiteral("SELECT Fichier, Taille, Modification, Duree, Debit, Frequence, Canaux FROM ProprietesAudio"
                                " WHERE Compilation = ? AND Modification IS NOT NULL AND Lecture = ?"),
                 {cd, VersionLecteurs});
       !p.Fin(); p.Suivant()) {
    Connu connu;
    connu.Taille = p.Entier(1);
    connu.Modification = p.Entier(2);
    connu.Proprietes = ProprietesDeLaLigne(p, 3);
    charges.connus.insert(p.Texte(0), connu);
  }
  if (charges.connus.isEmpty()) return charges;
  const QByteArray nomCD = cd.toUtf8();
  const QByteArray suffixe = " [" + nomCD + ']';
  // A compound field in its plain form: the text, then " [CD]", as long as that is not cut.
  const auto simple = [&](QByteArrayView compose, QByteArrayView texte) {
    return compose.size() == texte.size() + suffixe.size() && compose.startsWith(texte) && compose.endsWith(suffixe);
  };
  // Rows written together lie together: read in the table's own order, their span costs no
  // lookup per row, where the index gives the same rows in the same order through one each.
  const qint64 premier = etendue.Entier(1), dernier = etendue.Entier(2);
  const bool serres = dernier - premier < 2 * nombre;
  const QString lignes =
      QStringLiteral("SELECT rowid, Fichier, Nom, Type, Taille, Compilation, NomCompil, FichierCompil FROM Listdonnees") +
      (serres ? QStringLiteral(" WHERE rowid BETWEEN ?2 AND ?3 AND +Compilation = ?1") : QStringLiteral(" WHERE Compilation = ?1"));
  const QVariantList valeurs = serres ? QVariantList{cd, premier, dernier} : QVariantList{cd};
  // A drive holds few types: each row shares the text of the last row's when it is the same.
  QString type;
  QByteArray octetsType;
  for (Requete l(base, lignes, valeurs); !l.Fin(); l.Suivant()) {
    ++charges.lignesCD;
    // Another spelling of the name has no side row of this one's.
    if (l.Octets(5) != QByteArrayView(nomCD)) continue;
    const QString fichier = l.Texte(1);
    const auto trouve = charges.connus.find(fichier);
    // Two rows of one path: the first stands for both, as a reading would give one title.
    if (trouve == charges.connus.end() || trouve->Rang >= 0) continue;
    // A row whose size was changed by hand no longer says what the file gives.
    if (l.Entier(4) != trouve->Taille) {
      charges.connus.erase(trouve);
      continue;
    }
    trouve->Rang = l.Entier(0);
    trouve->Titre = l.Texte(2);
    if (l.Octets(3) != QByteArrayView(octetsType)) {
      octetsType = l.Octets(3).toByteArray();
      type = l.Texte(3);
    }
    trouve->Type = type;
    const qsizetype longueurSuffixe = cd.size() + 3;
    const bool courts = trouve->Titre.size() + longueurSuffixe <= LongueurMaxChamp &&
                        fichier.size() + longueurSuffixe <= LongueurMaxChamp;
    trouve->Canonique = trouve->Titre.size() <= LongueurMaxChamp &&
                        (courts ? simple(l.Octets(6), l.Octets(2)) && simple(l.Octets(7), l.Octets(1))
                                : l.Texte(6) == AvecNomCD(trouve->Titre, cd) && l.Texte(7) == AvecNomCD(fichier, cd));
  }
  // A side row left without its row knows no title.
  charges.connus.removeIf([](const auto& connu) { return connu.value().Rang < 0; });
  return charges;
}

bool MorceauxConnus::Existent(BaseSqlite& base, const QString& cd) {
  if (!TableProprietesExiste(base)) return false;
  const Requete p(base,
                  QStringLiteral("SELECT 1 FROM ProprietesAudio WHERE Compilation = ? AND Modification IS NOT NULL"
                                 " AND Lecture = ? LIMIT 1"),
                  {cd, VersionLecteurs});
  return !p.Fin();
}

std::optional<MorceauxConnus::Entree> MorceauxConnus::Trouver(const QString& stocke) const {
  const auto trouve = connus.constFind(stocke);
  if (trouve == connus.cend()) return std::nullopt;
  return trouve;
}

std::optional<TitreEtTaille> MorceauxConnus::Reprendre(Entree connu, const QString& natif) const {
  if (!dossier) dossier = std::make_unique<Dossier>();
  const std::optional<EtatFichier> etat = dossier->Etat(natif);
  if (!etat) return std::nullopt;
  return Reprendre(connu, *etat);
}

std::optional<TitreEtTaille> MorceauxConnus::Reprendre(Entree connu, const EtatFichier& etat) {
  if (etat.Taille != connu->Taille || etat.Modification != connu->Modification) return std::nullopt;
  TitreEtTaille lu;
  lu.TitreLu = connu->Titre;
  lu.TailleLue = etat.Taille;
  lu.ModificationLue = etat.Modification;
  lu.Proprietes = connu->Proprietes;
  return lu;
}

bool MorceauxConnus::MemeLigne(Entree trouve, qint64& dernier, const QString& type) {
  const bool suite = trouve->Rang > dernier;
  dernier = trouve->Rang;
  return suite && trouve->Canonique && trouve->Type == type;
}
