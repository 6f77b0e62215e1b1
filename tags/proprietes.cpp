/*
 * Picks, from a file's extension, the reader that works out its duration, bit rate, sample rate
 * and channels. One constant table pairs extensions with small adapters that share a single
 * signature, and both public functions walk it, so the list of supported extensions can't drift
 * from what is really read. The lookup stops at the first matching row and runs that reader on the
 * already open view.
 */
#include "tags/proprietes.h"

#include <exception>

#include "tags/proprietesformats.h"

namespace {

using Lire = ProprietesAudio (*)(LecteurOctets& fichier, const QString& extension);

struct Format {
  QLatin1StringView Extension;
  // Called without a null test, so each row needs a reader.
  Lire Lecteur;
};

ProprietesAudio Mpeg(LecteurOctets& f, const QString&) { return ProprietesMpeg(f); }
ProprietesAudio Flac(LecteurOctets& f, const QString&) { return ProprietesFlac(f); }
ProprietesAudio Ogg(LecteurOctets& f, const QString&) { return ProprietesOgg(f); }
ProprietesAudio Wav(LecteurOctets& f, const QString&) { return ProprietesWav(f); }
ProprietesAudio Aiff(LecteurOctets& f, const QString&) { return ProprietesAiff(f); }
// The one adapter that passes the extension on: its rows run from ".MOD" to ".VQF", and the reader
// is told which one matched.
ProprietesAudio Module(LecteurOctets& f, const QString& e) { return ProprietesModule(f, e); }
ProprietesAudio Ape(LecteurOctets& f, const QString&) { return ProprietesApe(f); }
ProprietesAudio WavPack(LecteurOctets& f, const QString&) { return ProprietesWavPack(f); }
ProprietesAudio Musepack(LecteurOctets& f, const QString&) { return ProprietesMusepack(f); }
ProprietesAudio Asf(LecteurOctets& f, const QString&) { return ProprietesAsf(f); }
ProprietesAudio Mp4(LecteurOctets& f, const QString&) { return ProprietesMp4(f); }
ProprietesAudio Aac(LecteurOctets& f, const QString&) { return ProprietesAac(f); }

// The formats whose title is read, and the containers a user may add to the format table.
const Format Formats[] = {
    {QLatin1StringView(".MP1"), Mpeg},      {QLatin1StringView(".MP2"), Mpeg},
    {QLatin1StringView(".MP3"), Mpeg},      {QLatin1StringView(".FLAC"), Flac},
    {QLatin1StringView(".OGG"), Ogg},       {QLatin1StringView(".OGA"), Ogg},
    {QLatin1StringView(".OPUS"), Ogg},      {QLatin1StringView(".WAV"), Wav},
    {QLatin1StringView(".AIF"), Aiff},      {QLatin1StringView(".AIFF"), Aiff},
    {QLatin1StringView(".AIFC"), Aiff},     {QLatin1StringView(".MOD"), Module},
    {QLatin1StringView(".S3M"), Module},    {QLatin1StringView(".669"), Module},
    {QLatin1StringView(".MDL"), Module},    {QLatin1StringView(".IT"), Module},
    {QLatin1StringView(".XM"), Module},     {QLatin1StringView(".YM"), Module},
    {QLatin1StringView(".VQF"), Module},    {QLatin1StringView(".APE"), Ape},
    {QLatin1StringView(".WV"), WavPack},    {QLatin1StringView(".MPC"), Musepack},
    {QLatin1StringView(".MP+"), Musepack},  {QLatin1StringView(".ASF"), Asf},
    {QLatin1StringView(".WMA"), Asf},       {QLatin1StringView(".M4A"), Mp4},
    {QLatin1StringView(".MP4"), Mp4},       {QLatin1StringView(".M4B"), Mp4},
    {QLatin1StringView(".AAC"), Aac},
};

}  // namespace

ProprietesAudio LireProprietes(LecteurOctets& fichier, const QString& extension) {
  for (const Format& format : Formats) {
    // The whole extension must match, dot included: ".mp3" finds ".MP3", "mp3" finds nothing.
    if (extension.compare(format.Extension, Qt::CaseInsensitive) != 0) continue;
    // Caught here because LireTitre calls this after setting the title: an exception getting out
    // would reach its own handler and replace a good title with TitreErreur.
    try {
      return format.Lecteur(fichier, extension);
    } catch (const std::exception&) {
      // A failed read or a header that cannot be trusted: nothing is known.
      return {};
    }
  }
  // Reached by ".MID" or ".SHN", for instance, which have a title reader but no row here.
  return {};
}

QStringList ExtensionsProprietes() {
  QStringList extensions;
  for (const Format& format : Formats) extensions << format.Extension;
  return extensions;
}
