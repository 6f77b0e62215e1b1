#pragma once
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QSet>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/tableformats.h"

// The extensions the floors' walks keep: the default formats, upper case, in Latin-1.
inline QSet<QByteArray> ExtensionsDuPlancher() {
  TableFormats formats;
  FormatsParDefaut(formats);
  QSet<QByteArray> extensions;
  for (int i = 0; i <= formats.DernierFormat; ++i) extensions.insert(formats.ExtFormat[size_t(i)].toLatin1());
  return extensions;
}

// The walk no cataloguing or search of a tree can do without: readdir from `natif` down, each
// folder's files before its subfolders, the regular files of a known extension only. Each
// folder has a `Contexte` (what the caller keeps of its path); `entrer(contexte, nom)` gives a
// subfolder's, `garder(natif, nom, point, extension, contexte)` keeps a file (`point` is where
// its extension's dot is in `nom`, `extension` upper case).
template <class Contexte, class Entrer, class Garder>
void ParcourirCommeLePlancher(const std::string& natif, const Contexte& contexte, const QSet<QByteArray>& extensions,
                              const Entrer& entrer, const Garder& garder) {
  DIR* dossier = opendir(natif.c_str());
  if (!dossier) return;
  std::vector<std::pair<std::string, Contexte>> sousDossiers;
  while (const dirent* entree = readdir(dossier)) {
    const char* nom = entree->d_name;
    if (nom[0] == '.' && (nom[1] == 0 || (nom[1] == '.' && nom[2] == 0))) continue;
    const std::string enfant = natif + '/' + nom;
    if (entree->d_type == DT_DIR) {
      sousDossiers.emplace_back(enfant, entrer(contexte, nom));
      continue;
    }
    if (entree->d_type != DT_REG) continue;
    const char* point = std::strrchr(nom, '.');
    if (!point) continue;
    const QByteArray extension = QByteArray(point + 1).toUpper();
    if (!extensions.contains(extension)) continue;
    garder(enfant, nom, point, extension, contexte);
  }
  closedir(dossier);
  for (const auto& [enfant, contexteEnfant] : sousDossiers)
    ParcourirCommeLePlancher(enfant, contexteEnfant, extensions, entrer, garder);
}

// What reading a title cannot do without, for the floors: per file one open, one fstat for
// its size, two 4 KiB positioned reads (start and end) and one close. Returns the sizes.
// `Fichier` has the native path in `natif` (a std::string).
template <class Fichier>
std::vector<qint64> LireCommeLePlancher(const std::vector<Fichier>& fichiers) {
  std::vector<qint64> tailles(fichiers.size());
  char tampon[4096];
  for (size_t i = 0; i < fichiers.size(); ++i) {
    const int fd = ::open(fichiers[i].natif.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat etat {};
    ::fstat(fd, &etat);
    tailles[i] = etat.st_size;
    if (::pread(fd, tampon, sizeof tampon, 0) < 0) std::perror("pread");
    if (::pread(fd, tampon, sizeof tampon, std::max<off_t>(0, etat.st_size - 4096)) < 0) std::perror("pread");
    ::close(fd);
  }
  return tailles;
}
