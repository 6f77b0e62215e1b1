#pragma once
#include <QString>
#include <QStringList>
#include <optional>

class LecteurOctets;

// What a file says of its sound, each value unknown when the format does not record it or
// the file's header cannot be trusted: never a guess.
struct ProprietesAudio {
  std::optional<qint64> DureeMs;
  std::optional<int> DebitKbits;   // average bit rate, kbit/s
  std::optional<int> FrequenceHz;  // sample rate
  std::optional<int> Canaux;

  bool operator==(const ProprietesAudio&) const = default;
};

// The properties of the open file whose path ends with `extension` (upper case, with its dot:
// ".MP3"), read through the same byte view as its title, its first 4 KiB already there. An
// extension without a reader, a read failure or a damaged header give unknown values.
ProprietesAudio LireProprietes(LecteurOctets& fichier, const QString& extension);

// The extensions LireProprietes has a reader for, upper case with their dot.
QStringList ExtensionsProprietes();
