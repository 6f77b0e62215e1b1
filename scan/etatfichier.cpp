/*
 * Reads the size and modification time of files without opening the files themselves. On Unix the
 * folder is opened once and each kept name is looked up relative to its descriptor; elsewhere each
 * full path goes through QFileInfo.
 */
#include "scan/etatfichier.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

std::optional<EtatFichier> EtatDansDossier(int dossier, const QByteArray& nom) {
#ifdef Q_OS_UNIX
  struct stat etat {};
  if (::fstatat(dossier, nom.constData(), &etat, 0) != 0 || S_ISDIR(etat.st_mode)) return std::nullopt;
  // Seconds and nanoseconds merge into one count: 2 s and 500 ns give 2000000500.
  return EtatFichier{qint64(etat.st_size), qint64(etat.st_mtim.tv_sec) * 1000000000 + etat.st_mtim.tv_nsec};
#else
  Q_UNUSED(dossier);
  Q_UNUSED(nom);
  return std::nullopt;
#endif
}

std::vector<std::optional<EtatFichier>> EtatsDossier(const QString& dossierNatif, const QStringList& noms,
                                                     const std::function<bool(const QString& nom)>& garder) {
  // Slot i belongs to noms[i]: a refused or missing name leaves its slot empty and shifts no
  // other.
  std::vector<std::optional<EtatFichier>> etats(size_t(noms.size()));
#ifdef Q_OS_UNIX
  // O_PATH: the folder is only named through, nothing of it is read.
  const int dossier = ::open(QFile::encodeName(dossierNatif).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dossier < 0) return etats;
  for (qsizetype i = 0; i < noms.size(); ++i)
    if (garder(noms[i])) etats[size_t(i)] = EtatDansDossier(dossier, QFile::encodeName(noms[i]));
  ::close(dossier);
#else
  const QString base = dossierNatif.endsWith(QLatin1Char('/')) ? dossierNatif : dossierNatif + QLatin1Char('/');
  for (qsizetype i = 0; i < noms.size(); ++i) {
    if (!garder(noms[i])) continue;
    const QFileInfo info(base + noms[i]);
    // Qt gives milliseconds here, so 1500 ms becomes 1500000000 and the last six digits are zeros.
    if (info.exists() && !info.isDir())
      etats[size_t(i)] = EtatFichier{info.size(), info.lastModified().toMSecsSinceEpoch() * 1000000};
  }
#endif
  return etats;
}
