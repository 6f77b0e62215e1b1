#include "platform/lecteurs/lecteurs.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <memory>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include "platform/lecteurs/detectionlinux.h"

namespace {

const QString fichierLecteurs = QStringLiteral("Tunevault.drives");
const QString fichierLettres = QStringLiteral("Tunevault.lettres");

int TypeParNom(const QString& nom) {
  static const QHash<QString, int> types = {{QStringLiteral("cdrom"), LecteurCdrom},
                                            {QStringLiteral("amovible"), LecteurAmovible},
                                            {QStringLiteral("fixe"), LecteurFixe},
                                            {QStringLiteral("reseau"), LecteurReseau}};
  return types.value(nom.toLower(), -1);
}

#ifdef Q_OS_UNIX
// The folder's entries straight from the system, in the order it gives them: Qt's own
// listing silently leaves out a name that is not valid UTF-8, which must be counted instead.
// The folder is opened once and looked at through its descriptor: a walk lists thousands of
// folders, and each path looked up again costs a search of every folder above it.
void ListerEntrees(const QString& natif, DossierLecteur& dossier) {
  const QByteArray chemin = QFile::encodeName(natif);
  std::unique_ptr<DIR, int (*)(DIR*)> flux(::opendir(chemin.constData()), ::closedir);
  if (!flux) {
    struct stat etat {};
    const bool dossierPresent = ::stat(chemin.constData(), &etat) == 0 && S_ISDIR(etat.st_mode);
    LeverErreurES(dossierPresent ? PermissionRefusee : CheminIntrouvable);
  }
  const int descripteur = ::dirfd(flux.get());
  // Its files cannot be opened without the right to go through it.
  if (::faccessat(descripteur, ".", X_OK, 0) != 0) LeverErreurES(PermissionRefusee);
  // Another file system mounted below belongs to its own drive.
  struct stat etatDossier {};
  std::optional<quint64> peripherique;
  if (::fstat(descripteur, &etatDossier) == 0) peripherique = static_cast<quint64>(etatDossier.st_dev);
  while (const dirent* entree = ::readdir(flux.get())) {
    const QByteArrayView octets(entree->d_name);
    if (octets == "." || octets == "..") continue;
    struct stat lien {};
    // A plain file named so by the directory itself needs no stat: only folders (their
    // device) and links (their target) are looked at further.
    if (entree->d_type == DT_REG) lien.st_mode = S_IFREG;
    else if (::fstatat(descripteur, entree->d_name, &lien, AT_SYMLINK_NOFOLLOW) != 0) continue;
    // A linked folder could lead the walk round in circles; a linked file is a file; pipes,
    // sockets, devices and broken links hold no audio.
    struct stat cible = lien;
    if (S_ISLNK(lien.st_mode) && ::fstatat(descripteur, entree->d_name, &cible, 0) != 0) continue;
    const bool estDossier = S_ISDIR(lien.st_mode);
    if (!estDossier && !S_ISREG(cible.st_mode)) continue;
    // File names are UTF-8 here, as QFile takes them. Decoded and encoded again, a name that is
    // not UTF-8 no longer names the same file; a plain ASCII one always does.
    const QString nom = QString::fromUtf8(octets);
    const bool ascii = std::all_of(octets.begin(), octets.end(), [](char c) { return (c & 0x80) == 0; });
    if (!ascii && nom.toUtf8() != octets) {
      (estDossier ? dossier.DossiersIllisibles : dossier.FichiersIllisibles) << nom;
      continue;
    }
    // Another file system mounted here belongs to its own drive (on Linux C: is "/", and
    // /proc, /sys or a disc's mount point must not be walked as part of it).
    if (estDossier && peripherique && static_cast<quint64>(lien.st_dev) != *peripherique) continue;
    (estDossier ? dossier.SousDossiers : dossier.Fichiers) << nom;
  }
}
#endif

bool Listable(const QFileInfo& dossier) { return dossier.isDir() && dossier.isReadable() && dossier.isExecutable(); }

// "<letter>: <type> <native folder>" a line; a bad line or a letter given twice is skipped.
std::vector<Lecteur> LireFichierLecteurs(const QString& cheminAppli) {
  static const QRegularExpression forme(QStringLiteral("^\\s*([A-Za-z]):\\s+(\\S+)\\s+(.+)$"));
  std::vector<Lecteur> lecteurs;
  QFile fichier(cheminAppli + fichierLecteurs);
  if (!fichier.open(QIODevice::ReadOnly)) return lecteurs;
  QString texte = QString::fromUtf8(fichier.readAll());
  if (texte.startsWith(QChar(0xFEFF))) texte.remove(0, 1);
  for (QString ligne : texte.split(QLatin1Char('\n'))) {
    while (!ligne.isEmpty() && ligne.back().isSpace()) ligne.chop(1);
    if (ligne.trimmed().startsWith(QLatin1Char('#'))) continue;
    const QRegularExpressionMatch trouve = forme.match(ligne);
    if (!trouve.hasMatch()) continue;
    Lecteur lecteur;
    lecteur.Lettre = trouve.captured(1).at(0).toUpper();
    lecteur.Type = TypeParNom(trouve.captured(2));
    const bool donnee = std::any_of(lecteurs.begin(), lecteurs.end(), [&](const Lecteur& l) { return l.Lettre == lecteur.Lettre; });
    if (lecteur.Type < 0 || donnee) continue;
    lecteur.Dossier = QDir::cleanPath(QDir(cheminAppli).absoluteFilePath(trouve.captured(3)));
    lecteur.Pret = Listable(QFileInfo(lecteur.Dossier));
    lecteur.NomVolume = EtiquetteMontage(lecteur.Dossier);
    lecteurs.push_back(lecteur);
  }
  return lecteurs;
}

// The letter of "X:..." in upper case, or nothing when the path does not start so.
QChar LettreChemin(const QString& chemin) {
  if (chemin.size() < 2 || chemin[1] != QLatin1Char(':')) return {};
  const QChar lettre = chemin[0].toUpper();
  return lettre >= QLatin1Char('A') && lettre <= QLatin1Char('Z') ? lettre : QChar();
}

const Lecteur& Chercher(const std::vector<Lecteur>& table, QChar lettre) {
  const auto trouve = std::find_if(table.begin(), table.end(), [&](const Lecteur& l) { return l.Lettre == lettre; });
  if (trouve == table.end()) LeverErreurES(PeripheriqueIndisponible);
  return *trouve;
}

// What follows "X:", without the separators at either end.
QString Reste(const QString& cheminLecteur) {
  QString reste = cheminLecteur.mid(2);
  while (reste.startsWith(QLatin1Char('\\'))) reste.remove(0, 1);
  while (reste.endsWith(QLatin1Char('\\'))) reste.chop(1);
  return reste;
}

}  // namespace

QString NatifDansDossier(const QString& dossierNatif, QStringView cheminLecteur) {
  QStringView reste = cheminLecteur.mid(2);
  while (reste.startsWith(QLatin1Char('\\'))) reste = reste.mid(1);
  QString natif;
  natif.reserve(dossierNatif.size() + reste.size());
  natif += dossierNatif;
  natif += reste;
  for (qsizetype i = dossierNatif.size(); i < natif.size(); ++i)
    if (natif[i] == QLatin1Char('\\')) natif[i] = QLatin1Char('/');
  return natif;
}

ServiceLecteurs::ServiceLecteurs(const QString& cheminAppli) : cheminAppli(cheminAppli) {}

const std::vector<Lecteur>& ServiceLecteurs::Lecteurs() {
  // Windows would list its own drives here; this build knows the drives file and Linux.
  table = QFileInfo::exists(cheminAppli + fichierLecteurs) ? LireFichierLecteurs(cheminAppli)
                                                           : DetecterLecteursLinux(cheminAppli + fichierLettres);
  lue = true;
  return table;
}

const std::vector<Lecteur>& ServiceLecteurs::Table() { return lue ? table : Lecteurs(); }

Lecteur ServiceLecteurs::LecteurParNom(const QString& nom) {
  Lecteurs();
  return Chercher(table, nom.isEmpty() ? QChar() : nom[0].toUpper());
}

QString ServiceLecteurs::CheminNatif(const QString& cheminLecteur) {
  const QChar lettre = LettreChemin(cheminLecteur);
  if (lettre.isNull()) LeverErreurES(NomFichierIncorrect);
  const Lecteur& lecteur = Chercher(Table(), lettre);
  if (lecteur.Dossier.isEmpty()) LeverErreurES(DisqueNonPret);
  return NatifDansDossier(lecteur.Dossier.endsWith(QLatin1Char('/')) ? lecteur.Dossier : lecteur.Dossier + QLatin1Char('/'),
                          cheminLecteur);
}

std::optional<QString> ServiceLecteurs::CheminLecteur(const QString& cheminNatif) {
  const QString chemin = QDir::cleanPath(cheminNatif);
  // The deepest drive folder holding the path wins, compared name by name.
  const Lecteur* meilleur = nullptr;
  for (const Lecteur& lecteur : Table()) {
    if (lecteur.Dossier.isEmpty()) continue;
    const QString base = lecteur.Dossier.endsWith(QLatin1Char('/')) ? lecteur.Dossier : lecteur.Dossier + QLatin1Char('/');
    const bool dedans = chemin == lecteur.Dossier || chemin.startsWith(base);
    if (dedans && (!meilleur || lecteur.Dossier.size() > meilleur->Dossier.size())) meilleur = &lecteur;
  }
  if (!meilleur) return std::nullopt;
  QString reste = chemin.mid(meilleur->Dossier.size());
  if (reste.startsWith(QLatin1Char('/'))) reste.remove(0, 1);
  if (reste.contains(QLatin1Char('\\'))) return std::nullopt;
  return QString(meilleur->Lettre) + QStringLiteral(":\\") + reste.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

DossierLecteur ServiceLecteurs::Dossier(const QString& cheminLecteur) {
  const QString natif = CheminNatif(cheminLecteur);
  const Lecteur& lecteur = Chercher(Table(), LettreChemin(cheminLecteur));
  // A disc taken out since the table was read is not ready either.
  if (!lecteur.Pret || !QFileInfo(lecteur.Dossier).isDir()) LeverErreurES(DisqueNonPret);

  DossierLecteur dossier;
  dossier.Chemin = QString(lecteur.Lettre) + QStringLiteral(":\\") + Reste(cheminLecteur);
#ifdef Q_OS_UNIX
  ListerEntrees(natif, dossier);
#else
  const QFileInfo info(natif);
  if (!info.isDir()) LeverErreurES(CheminIntrouvable);
  if (!Listable(info)) LeverErreurES(PermissionRefusee);
  QDirIterator entrees(natif, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  while (entrees.hasNext()) {
    entrees.next();
    const QFileInfo entree = entrees.fileInfo();
    if (entree.isDir() && !entree.isSymLink()) dossier.SousDossiers << entree.fileName();
    else if (entree.isFile()) dossier.Fichiers << entree.fileName();
  }
#endif
  return dossier;
}
