// The sound of ASF and WMA files: the file properties and the audio stream's properties,
// children of the header object at the file's head.
#include "tags/proprietesduson.h"
#include "tags/proprietesformats.h"

namespace {

constexpr int MaxObjets = 1024;
// An object: a 16-byte identifier and its 64-bit size, these 24 bytes included. The header
// object then holds a count and two reserved bytes before its children.
constexpr qint64 TailleEnteteObjet = 24;
constexpr qint64 DebutEnfants = 30;

const QByteArray GuidEntete = QByteArray::fromHex("3026B2758E66CF11A6D900AA0062CE6C");
const QByteArray GuidFichier = QByteArray::fromHex("A1DCAB8C47A9CF118EE400C00C205365");
const QByteArray GuidFlux = QByteArray::fromHex("9107DCB7B7A9CF118EE600C00C205365");
const QByteArray GuidAudio = QByteArray::fromHex("409E69F84D5BCF11A8FD00805F5C442B");

// File properties: after the object header, file id, file size, creation date, packet
// count, play duration (100 ns), send duration, preroll (ms), flags (bit 0: a broadcast,
// whose durations mean nothing).
constexpr qint64 TailleFichier = 104;
constexpr qint64 UnitesParMs = 10000;

// Stream properties: stream type, error correction type, time offset, the lengths of the
// type-specific and error correction data, flags, reserved, then the type-specific data: a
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
  const QByteArray entete = fichier.Lire(0, DebutEnfants);
  if (entete.size() < DebutEnfants || !entete.startsWith(GuidEntete)) return {};
  const quint64 tailleEntete = *NombreLe(entete, 16, 8);
  const qint64 fin = tailleEntete < quint64(fichier.Taille()) ? qint64(tailleEntete) : fichier.Taille();
  ProprietesAudio proprietes;
  bool fichierLu = false, fluxLu = false;
  qint64 position = DebutEnfants;
  for (int i = 0; i < MaxObjets && !(fichierLu && fluxLu) && fin - position >= TailleEnteteObjet; ++i) {
    const QByteArray objet = fichier.Lire(position, TailleEnteteObjet);
    const quint64 taille = *NombreLe(objet, 16, 8);
    if (taille < quint64(TailleEnteteObjet) || taille > quint64(fin - position)) break;
    if (!fichierLu && objet.startsWith(GuidFichier) && taille >= quint64(TailleFichier)) {
      fichierLu = true;
      proprietes.DureeMs = Duree(fichier.Lire(position, TailleFichier));
    } else if (!fluxLu && objet.startsWith(GuidFlux) && taille >= quint64(DebutFormat + TailleFormat)) {
      const QByteArray flux = fichier.Lire(position, DebutFormat + TailleFormat);
      if (QByteArrayView(flux).sliced(TailleEnteteObjet, 16) == GuidAudio && *NombreLe(flux, 64, 4) >= TailleFormat) {
        fluxLu = true;
        const quint64 canaux = *NombreLe(flux, DebutFormat + 2, 2);
        const quint64 frequence = *NombreLe(flux, DebutFormat + 4, 4);
        const quint64 octetsParSeconde = *NombreLe(flux, DebutFormat + 8, 4);
        if (canaux > 0 && canaux <= MaxCanaux) proprietes.Canaux = int(canaux);
        if (frequence > 0 && frequence <= MaxFrequence) proprietes.FrequenceHz = int(frequence);
        // One second of bytes: its kilobits.
        proprietes.DebitKbits = DebitEnKbits(octetsParSeconde, 1, 1);
      }
    }
    position += qint64(taille);
  }
  // A duration without any audio stream is not a sound's.
  if (!fluxLu) return {};
  return proprietes;
}
