#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <vector>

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
