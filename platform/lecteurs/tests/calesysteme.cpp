// Loaded with LD_PRELOAD by the tests, it makes the system behave as some file systems do,
// chosen by environment variables read at each call:
//   CALE_SANS_RESERVATION=1  renameat2(RENAME_NOREPLACE) fails with EINVAL and link with EPERM
//                            (SMB shares, many FUSE file systems);
//   CALE_SYNCHRO_EIO=1       fsync, fdatasync and syncfs fail with EIO (a medium pulled out);
//   CALE_COMPTE=<file>       each fsync, fdatasync or syncfs adds a line naming it to <file>.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace {

bool Active(const char* variable) {
  const char* valeur = std::getenv(variable);
  return valeur && std::strcmp(valeur, "1") == 0;
}

template <class Fonction>
Fonction Suivante(const char* nom) {
  return reinterpret_cast<Fonction>(dlsym(RTLD_NEXT, nom));
}

// False when the flush must fail.
bool Synchro(const char* nom) {
  if (const char* compte = std::getenv("CALE_COMPTE")) {
    if (FILE* fichier = std::fopen(compte, "a")) {
      std::fprintf(fichier, "%s\n", nom);
      std::fclose(fichier);
    }
  }
  if (!Active("CALE_SYNCHRO_EIO")) return true;
  errno = EIO;
  return false;
}

}  // namespace

extern "C" {

int renameat2(int depuis, const char* ancien, int vers, const char* nouveau, unsigned int drapeaux) {
  if ((drapeaux & RENAME_NOREPLACE) && Active("CALE_SANS_RESERVATION")) {
    errno = EINVAL;
    return -1;
  }
  return Suivante<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2")(depuis, ancien, vers,
                                                                                          nouveau, drapeaux);
}

int link(const char* ancien, const char* nouveau) {
  if (Active("CALE_SANS_RESERVATION")) {
    errno = EPERM;
    return -1;
  }
  return Suivante<int (*)(const char*, const char*)>("link")(ancien, nouveau);
}

int linkat(int depuis, const char* ancien, int vers, const char* nouveau, int drapeaux) {
  if (Active("CALE_SANS_RESERVATION")) {
    errno = EPERM;
    return -1;
  }
  return Suivante<int (*)(int, const char*, int, const char*, int)>("linkat")(depuis, ancien, vers, nouveau, drapeaux);
}

int fsync(int fd) { return Synchro("fsync") ? Suivante<int (*)(int)>("fsync")(fd) : -1; }
int fdatasync(int fd) { return Synchro("fdatasync") ? Suivante<int (*)(int)>("fdatasync")(fd) : -1; }
int syncfs(int fd) { return Synchro("syncfs") ? Suivante<int (*)(int)>("syncfs")(fd) : -1; }

}  // extern "C"
