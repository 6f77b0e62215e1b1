/*
 * Builds the list of lettered drives from the mount table, udev's disk links and /sys/block.
 * DetecterLecteursLinux gives C to the root, then the next letters to optical drives, and lastly
 * places the mounts below the media folders, using remembered letters where they can still be had.
 * Device names are reduced to kernel names by NomNoyau, which is the key shared by the labels, the
 * UUIDs and the set of drives already placed. The order matters: the optical drives fix the first
 * letter the others may take. Letters newly remembered or dropped are written back before the list
 * is sorted.
 */
#include "platform/lecteurs/detectionlinux.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "platform/lecteurs/memoirelettres.h"

namespace {

const QStringList typesReseau = {QStringLiteral("nfs"),  QStringLiteral("nfs4"),  QStringLiteral("cifs"),
                                 QStringLiteral("smb3"), QStringLiteral("smbfs"), QStringLiteral("fuse.sshfs")};
const QStringList dossiersMontage = {QStringLiteral("/media"), QStringLiteral("/mnt"), QStringLiteral("/run/media")};

// A file that cannot be opened reads as empty, so a missing mount table leaves no mounts rather
// than an error.
QString LireTexte(const QString& chemin) {
  QFile fichier(chemin);
  return fichier.open(QIODevice::ReadOnly) ? QString::fromUtf8(fichier.readAll()) : QString();
}

// The kernel escapes bytes of mount points as "\040" (octal), udev those of link names as
// "\x20" (hex); the bytes decoded are UTF-8.
QString Decoder(const QString& texte, bool hexa) {
  // Decoded byte by byte because one escape may be half a character: \303\251 gives the bytes C3
  // A9, which together are "é".
  const QByteArray octets = texte.toUtf8();
  const QByteArray permis = hexa ? "0123456789abcdefABCDEF" : "01234567";
  const qsizetype saut = hexa ? 2 : 1, taille = hexa ? 2 : 3;
  QByteArray sortie;
  for (qsizetype position = 0; position < octets.size(); ++position) {
    const QByteArray chiffres = octets.mid(position + saut, taille);
    const bool echappe = octets[position] == '\\' && (!hexa || octets.mid(position + 1, 1) == "x") &&
                         chiffres.size() == taille &&
                         std::all_of(chiffres.begin(), chiffres.end(), [&](char c) { return permis.contains(c); });
    // 256 marks a plain byte. An octal escape above \377, such as \400, also reaches 256 or more
    // and is copied as written.
    const int valeur = echappe ? chiffres.toInt(nullptr, hexa ? 16 : 8) : 256;
    if (valeur < 256) {
      sortie += char(valeur);
      // Both forms are four bytes long: 3 are skipped here and the loop's own step takes the
      // fourth.
      position += saut + taille - 1;
    } else {
      sortie += octets[position];
    }
  }
  return QString::fromUtf8(sortie);
}

// The kernel name of a device ("sdb1"), following links such as /dev/cdrom.
QString NomNoyau(const QString& racine, const QString& peripherique) {
  // A device path that does not resolve gives an empty canonical path; the last part of the name
  // as mounted is used then.
  const QString canonique = QFileInfo(racine + peripherique).canonicalFilePath();
  return QFileInfo(canonique.isEmpty() ? peripherique : canonique).fileName();
}

// udev's /dev/disk/by-<sorte> links, as kernel name -> decoded link name.
QHash<QString, QString> LiensDisques(const QString& racine, const QString& sorte) {
  QHash<QString, QString> noms;
  const QDir dossier(racine + QStringLiteral("/dev/disk/by-") + sorte);
  // The links lead to block devices, which QDir lists only with the System filter.
  for (const QFileInfo& lien : dossier.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
    if (lien.isSymLink()) noms.insert(QFileInfo(lien.symLinkTarget()).fileName(), Decoder(lien.fileName(), true));
  }
  return noms;
}

// The last mount at a folder is the one seen there.
const Montage* MontageEn(const std::vector<Montage>& montages, const QString& dossier) {
  const auto trouve = std::find_if(montages.rbegin(), montages.rend(), [&](const Montage& m) { return m.Dossier == dossier; });
  return trouve == montages.rend() ? nullptr : &*trouve;
}

bool SousDossierMontage(const QString& dossier) {
  return std::any_of(dossiersMontage.begin(), dossiersMontage.end(), [&](const QString& base) {
    // The slash keeps /mnt2 from passing as a folder below /mnt.
    return dossier == base || dossier.startsWith(base + QLatin1Char('/'));
  });
}

// A partition's removable flag is its disk's: /sys/block/sdb/sdb1 names the parent.
bool Amovible(const QString& racine, const QString& nom) {
  const QString bloc = racine + QStringLiteral("/sys/block/");
  QString disque = nom;
  if (!QFileInfo(bloc + nom).isDir()) {
    const QStringList disques = QDir(bloc).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    const auto parent = std::find_if(disques.begin(), disques.end(),
                                     [&](const QString& d) { return QFileInfo(bloc + d + QLatin1Char('/') + nom).isDir(); });
    if (parent == disques.end()) return false;
    disque = *parent;
  }
  return LireTexte(bloc + disque + QStringLiteral("/removable")).trimmed() == QLatin1String("1");
}

QStringList Optiques(const QString& racine) {
  static const QRegularExpression forme(QStringLiteral("^sr(\\d+)$"));
  QStringList noms = QDir(racine + QStringLiteral("/sys/block")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  noms.removeIf([](const QString& nom) { return !forme.match(nom).hasMatch(); });
  // Compared as numbers after "sr", so sr10 follows sr2.
  std::sort(noms.begin(), noms.end(), [](const QString& a, const QString& b) { return a.mid(2).toInt() < b.mid(2).toInt(); });
  return noms;
}

}  // namespace

std::vector<Montage> LireMontages(const QString& texte) {
  std::vector<Montage> montages;
  for (const QString& ligne : texte.split(QLatin1Char('\n'))) {
    const QStringList champs = ligne.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Drops the empty piece after the last newline and any line too short to name a device, a
    // folder and a type.
    if (champs.size() >= 3) montages.push_back({Decoder(champs[0], false), Decoder(champs[1], false), champs[2]});
  }
  return montages;
}

QString EtiquetteMontage(const QString& dossier, const QString& racine) {
  const std::vector<Montage> montages = LireMontages(LireTexte(racine + QStringLiteral("/proc/self/mounts")));
  // cleanPath drops a trailing slash, which the mount table does not have.
  const Montage* montage = MontageEn(montages, QDir::cleanPath(dossier));
  if (!montage || !montage->Peripherique.startsWith(QLatin1String("/dev/"))) return {};
  return LiensDisques(racine, QStringLiteral("label")).value(NomNoyau(racine, montage->Peripherique));
}

std::vector<Lecteur> DetecterLecteursLinux(const QString& fichierLettres, const QString& racine) {
  const std::vector<Montage> montages = LireMontages(LireTexte(racine + QStringLiteral("/proc/self/mounts")));
  const QHash<QString, QString> etiquettes = LiensDisques(racine, QStringLiteral("label"));
  const QHash<QString, QString> uuids = LiensDisques(racine, QStringLiteral("uuid"));

  std::vector<Lecteur> lecteurs;
  Lecteur systeme{QLatin1Char('C'), LecteurFixe, QStringLiteral("/"), {}, true};
  if (const Montage* racineMontee = MontageEn(montages, systeme.Dossier))
    systeme.NomVolume = etiquettes.value(NomNoyau(racine, racineMontee->Peripherique));
  lecteurs.push_back(systeme);

  // An optical drive owns its letter, disc or not; its folder is where its disc is mounted.
  QSet<QString> places;
  char lettre = 'D';
  for (const QString& nom : Optiques(racine)) {
    // Drives beyond the letter Z are left out.
    if (lettre > 'Z') break;
    Lecteur optique;
    optique.Lettre = QLatin1Char(lettre++);
    optique.Type = LecteurCdrom;
    for (const Montage& montage : montages) {
      // The first mount whose device resolves to this drive wins; without one the drive keeps its
      // letter but has no folder.
      if (!montage.Peripherique.startsWith(QLatin1String("/dev/")) || NomNoyau(racine, montage.Peripherique) != nom) continue;
      optique.Dossier = montage.Dossier;
      optique.NomVolume = etiquettes.value(nom);
      optique.Pret = true;
      break;
    }
    places.insert(nom);
    lecteurs.push_back(optique);
  }

  // A remembered letter now held by C: or an optical drive is forgotten.
  QList<Souvenir> souvenirs = LireLettres(fichierLettres);
  const qsizetype avant = souvenirs.size();
  // lettre is now the first letter after the optical drives: with one of them it is E, so memories
  // of C and D go.
  souvenirs.removeIf([&](const Souvenir& s) { return s.Lettre < QLatin1Char(lettre); });
  bool change = souvenirs.size() != avant;
  QSet<QChar> prises;
  // Skips letters remembered for file systems not mounted now, so that they find theirs on return;
  // null when none is left up to Z.
  const auto libre = [&]() -> QChar {
    for (char l = lettre; l <= 'Z'; ++l) {
      const QChar candidate = QLatin1Char(l);
      const bool retenue = std::any_of(souvenirs.begin(), souvenirs.end(), [&](const Souvenir& s) { return s.Lettre == candidate; });
      if (!retenue && !prises.contains(candidate)) return candidate;
    }
    return {};
  };

  for (const Montage& montage : montages) {
    const bool reseau = typesReseau.contains(montage.Type);
    if (!SousDossierMontage(montage.Dossier) || (!reseau && !montage.Peripherique.startsWith(QLatin1String("/dev/")))) continue;
    // A device mounted twice (bind mounts, a disc also below /media) is one drive.
    const QString nom = reseau ? montage.Peripherique : NomNoyau(racine, montage.Peripherique);
    if (places.contains(nom)) continue;
    places.insert(nom);

    Lecteur lecteur;
    lecteur.Type = reseau ? LecteurReseau : Amovible(racine, nom) ? LecteurAmovible : LecteurFixe;
    lecteur.Dossier = montage.Dossier;
    lecteur.NomVolume = reseau ? QString() : etiquettes.value(nom);
    lecteur.Pret = true;

    const QString uuid = reseau ? QString() : uuids.value(nom);
    // The most lasting mark is used first: UUID, then label, then the source itself, as sdb1 may
    // be another disk next time. The prefix keeps a label from matching a UUID of the same text.
    const QString cle = !uuid.isEmpty()                ? QStringLiteral("uuid ") + uuid
                        : !lecteur.NomVolume.isEmpty() ? QStringLiteral("label ") + lecteur.NomVolume
                                                       : QStringLiteral("source ") + montage.Peripherique;
    const auto souvenir = std::find_if(souvenirs.begin(), souvenirs.end(), [&](const Souvenir& s) { return s.Cle == cle; });
    lecteur.Lettre = souvenir != souvenirs.end() ? souvenir->Lettre : QChar();
    // Two file systems with one key (same label, no UUID): the second gets a letter of its own.
    if (lecteur.Lettre.isNull() || prises.contains(lecteur.Lettre)) {
      lecteur.Lettre = libre();
      // No letter left: the file system is not listed.
      if (lecteur.Lettre.isNull()) continue;
      // A key already remembered keeps its letter, so the one found for its double is not saved
      // and is looked for again at the next detection.
      if (souvenir == souvenirs.end()) {
        souvenirs.append({lecteur.Lettre, cle});
        change = true;
      }
    }
    prises.insert(lecteur.Lettre);
    lecteurs.push_back(lecteur);
  }

  if (change) EcrireLettres(fichierLettres, souvenirs);
  std::stable_sort(lecteurs.begin(), lecteurs.end(), [](const Lecteur& a, const Lecteur& b) { return a.Lettre < b.Lettre; });
  return lecteurs;
}
