// Tracker modules record no length (their patterns may jump and loop): nothing is known of
// them. A YM file counts its frames and their rate; TwinVQ gives its bit rate and rate.
#include <optional>

#include "tags/proprietesduson.h"
#include "tags/proprietesformats.h"

namespace {

// YM5 and YM6 ("YM5!LeOnArd!"): frame count at 12, attributes, digidrum count, master clock,
// then the player's frequency (frames per second) at 26. A packed file starts otherwise.
ProprietesAudio ProprietesYm(LecteurOctets& fichier) {
  const QByteArray entete = fichier.Lire(0, 28);
  if (entete.size() < 28 || !(entete.startsWith("YM5!") || entete.startsWith("YM6!")) ||
      entete.sliced(4, 6) != "LeOnAr")
    return {};
  const quint64 trames = *NombreBe(entete, 12, 4), frequence = *NombreBe(entete, 26, 2);
  return Proprietes(DureeEnMs(trames, frequence), {}, {}, {});
}

// TwinVQ: "TWIN" and a version, the size of the header chunks, then chunks (identifier, 32-bit
// big-endian size); COMM first holds the channel mode (0 mono, 1 stereo), the bit rate in
// kbit/s and the sample rate in kHz. The bit stream follows the "DATA" that ends the header.
ProprietesAudio ProprietesTwinVQ(LecteurOctets& fichier) {
  constexpr qint64 debutMorceaux = 16;
  const QByteArray entete = fichier.Lire(0, debutMorceaux + 8 + 12);
  if (entete.size() < debutMorceaux + 8 + 12 || !entete.startsWith("TWIN") || entete.sliced(debutMorceaux, 4) != "COMM")
    return {};
  const quint64 mode = *NombreBe(entete, debutMorceaux + 8, 4), debit = *NombreBe(entete, debutMorceaux + 12, 4);
  const quint64 kilohertz = *NombreBe(entete, debutMorceaux + 16, 4);
  if (mode > 1) return {};
  // 11, 22 and 44 stand for the rates of the CD family.
  const qint64 frequence = kilohertz == 11 ? 11025 : kilohertz == 22 ? 22050 : kilohertz == 44 ? 44100
                         : kilohertz <= 96 ? qint64(kilohertz) * 1000 : 0;
  if (frequence == 0 || debit == 0) return {};
  std::optional<qint64> duree;
  const qint64 data = debutMorceaux + qint64(*NombreBe(entete, 12, 4));
  if (data <= fichier.Taille() - 4 && fichier.Egal(data, "DATA"))
    duree = ProduitQuotient(quint64(fichier.Taille() - data - 4), 8, debit);
  return Proprietes(duree, qint64(debit), frequence, qint64(mode) + 1);
}

}  // namespace

ProprietesAudio ProprietesModule(LecteurOctets& fichier, const QString& extension) {
  if (extension.compare(QLatin1String(".YM"), Qt::CaseInsensitive) == 0) return ProprietesYm(fichier);
  if (extension.compare(QLatin1String(".VQF"), Qt::CaseInsensitive) == 0) return ProprietesTwinVQ(fichier);
  return {};
}
