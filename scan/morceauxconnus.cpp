#include "scan/morceauxconnus.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "core/morceau.h"
#include "core/proprietesaudio.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/requete.h"

namespace {

using TailleEtDate = std::optional<std::pair<qint64, qint64>>;

}  // namespace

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
  TailleEtDate Etat(const QString& natif) {
#ifdef Q_OS_UNIX
    const qsizetype separateur = natif.lastIndexOf(QLatin1Char('/'));
    struct stat etat {};
    int code = -1;
    if (separateur < 0) {
      code = ::stat(QFile::encodeName(natif).constData(), &etat);
    } else {
      const QStringView dossier = QStringView(natif).left(separateur + 1);
      if (dossier != Chemin) {
        if (Descripteur >= 0) ::close(Descripteur);
        Chemin = dossier.toString();
        Descripteur = ::open(QFile::encodeName(Chemin).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      }
      if (Descripteur < 0) return std::nullopt;
      code = ::fstatat(Descripteur, QFile::encodeName(natif.mid(separateur + 1)).constData(), &etat, 0);
    }
    if (code != 0 || S_ISDIR(etat.st_mode)) return std::nullopt;
    return std::pair{qint64(etat.st_size), qint64(etat.st_mtim.tv_sec) * 1000000000 + etat.st_mtim.tv_nsec};
#else
    const QFileInfo info(natif);
    if (!info.exists() || info.isDir()) return std::nullopt;
    return std::pair{info.size(), info.lastModified().toMSecsSinceEpoch() * 1000000};
#endif
  }
};

namespace {

std::optional<int> Entier(const Requete& r, int colonne) {
  const QVariant v = r.Champ(colonne);
  if (v.isNull()) return std::nullopt;
  return int(v.toLongLong());
}

}  // namespace

MorceauxConnus::MorceauxConnus() = default;
MorceauxConnus::~MorceauxConnus() = default;
MorceauxConnus::MorceauxConnus(MorceauxConnus&&) noexcept = default;
MorceauxConnus& MorceauxConnus::operator=(MorceauxConnus&&) noexcept = default;

MorceauxConnus MorceauxConnus::Charger(BaseSqlite& base, const QString& cd) {
  MorceauxConnus charges;
  if (!TableProprietesExiste(base)) return charges;
  // The side rows of the name as given, in one range of their key; then the CD's rows, in
  // the order of the index of CD names, each joined to its side row here: a lookup of the
  // key per row would cost the engine twice these two reads.
  for (Requete p(base,
                 QStringLiteral("SELECT Fichier, Taille, Modification, Duree, Debit, Frequence, Canaux FROM ProprietesAudio"
                                " WHERE Compilation = ? AND Modification IS NOT NULL"),
                 {cd});
       !p.Fin(); p.Suivant()) {
    Connu connu;
    connu.Taille = p.Entier(1);
    connu.Modification = p.Entier(2);
    if (!p.Champ(3).isNull()) connu.Proprietes.DureeMs = p.Entier(3);
    connu.Proprietes.DebitKbits = Entier(p, 4);
    connu.Proprietes.FrequenceHz = Entier(p, 5);
    connu.Proprietes.Canaux = Entier(p, 6);
    charges.connus.insert(p.Texte(0), connu);
  }
  if (charges.connus.isEmpty()) return charges;
  const QByteArray nomCD = cd.toUtf8();
  const QByteArray suffixe = " [" + nomCD + ']';
  // A compound field in its plain form: the text, then " [CD]", as long as that is not cut.
  const auto simple = [&](QByteArrayView compose, QByteArrayView texte) {
    return compose.size() == texte.size() + suffixe.size() && compose.startsWith(texte) && compose.endsWith(suffixe);
  };
  for (Requete l(base,
                 QStringLiteral("SELECT rowid, Fichier, Nom, Type, Taille, Compilation, NomCompil, FichierCompil"
                                " FROM Listdonnees WHERE Compilation = ?"),
                 {cd});
       !l.Fin(); l.Suivant()) {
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
    trouve->Type = l.Texte(3);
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

std::optional<TitreEtTaille> MorceauxConnus::Reprendre(const QString& stocke, const QString& natif) const {
  const auto trouve = connus.constFind(stocke);
  if (trouve == connus.cend()) return std::nullopt;
  if (!dossier) dossier = std::make_unique<Dossier>();
  const TailleEtDate etat = dossier->Etat(natif);
  if (!etat || etat->first != trouve->Taille || etat->second != trouve->Modification) return std::nullopt;
  TitreEtTaille lu;
  lu.TitreLu = trouve->Titre;
  lu.TailleLue = etat->first;
  lu.ModificationLue = etat->second;
  lu.Proprietes = trouve->Proprietes;
  return lu;
}

bool MorceauxConnus::MemeLigne(const QString& stocke, qint64& dernier, const QString& type) const {
  const auto trouve = connus.constFind(stocke);
  if (trouve == connus.cend()) return false;
  const bool suite = trouve->Rang > dernier;
  dernier = trouve->Rang;
  return suite && trouve->Canonique && trouve->Type == type;
}
