// The sound of ASF and WMA files: the file properties and the audio stream's properties,
// children of the header object at the file's head.
#include "tags/objetsasf.h"
#include "tags/proprietesduson.h"
#include "tags/proprietesformats.h"

namespace {

const QByteArray GuidFichier = QByteArray::fromHex("A1DCAB8C47A9CF118EE400C00C205365");
const QByteArray GuidFlux = QByteArray::fromHex("9107DCB7B7A9CF118EE600C00C205365");
const QByteArray GuidAudio = QByteArray::fromHex("409E69F84D5BCF11A8FD00805F5C442B");

// File properties: after the object header, file id, file size, creation date, packet
// count, play duration (100 ns), send duration, preroll (ms), flags (bit 0: a broadcast,
// whose durations mean nothing).
constexpr qint64 TailleFichier = 104;
constexpr qint64 UnitesParMs = 10000;

// Stream properties: stream type, error correction type, time offset, the lengths of the
// type's own data and of the error correction data, flags, reserved, then the type's data: a
// WAVEFORMATEX for audio (format tag, channels, sample rate, average bytes a second...).
constexpr qint64 DebutFormat = 78;
constexpr qint64 TailleFormat = 16;

std::optional<qint64> Duree(QByteArrayView objet) {
  const quint64 lecture = *NombreLe(objet, 64, 8);
  const quint64 avance = *NombreLe(objet, 80, 8);
  if (*NombreLe(objet, 88, 4) & 1) return std::nullopt;
  const quint64 ms = lecture / UnitesParMs;
  if (lecture == 0 || avance >= ms) return std::nullopt;
  return qint64(ms - avance);
}

}  // namespace

ProprietesAudio ProprietesAsf(LecteurOctets& fichier) {
  std::optional<qint64> duree, debit, frequence, canaux;
  bool fichierLu = false, fluxLu = false;
  ParcourirEnteteAsf(fichier, [&](qint64 position, const QByteArray& objet, quint64 taille) {
    if (!fichierLu && objet.startsWith(GuidFichier) && taille >= quint64(TailleFichier)) {
      fichierLu = true;
      duree = Duree(fichier.Lire(position, TailleFichier));
    } else if (!fluxLu && objet.startsWith(GuidFlux) && taille >= quint64(DebutFormat + TailleFormat)) {
      const QByteArray flux = fichier.Lire(position, DebutFormat + TailleFormat);
      if (QByteArrayView(flux).sliced(TailleEnteteObjetAsf, 16) == GuidAudio &&
          *NombreLe(flux, 64, 4) >= TailleFormat) {
        fluxLu = true;
        canaux = qint64(*NombreLe(flux, DebutFormat + 2, 2));
        frequence = qint64(*NombreLe(flux, DebutFormat + 4, 4));
        // One second of bytes: its kilobits.
        debit = DebitEnKbits(*NombreLe(flux, DebutFormat + 8, 4), 1, 1);
      }
    }
    return fichierLu && fluxLu;
  });
  // A duration without any audio stream is not a sound's.
  if (!fluxLu) return {};
  return Proprietes(duree, debit, frequence, canaux);
}
