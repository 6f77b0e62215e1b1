/*
 * Fills the first entries of the format table with the built-in extensions and sets DernierFormat
 * to 26, the index of the last one.
 */
#include "core/tableformats.h"

#include <QStringList>

void FormatsParDefaut(TableFormats& formats) {
  static const QStringList defauts = {
      "669", "AAC", "APE", "ASF", "FLAC", "IT",  "LA",  "MDL", "MID", "MOD", "MP+", "MP1", "MP2", "MP3",
      "MPC", "OFR", "OGG", "PAC", "RKA",  "S3M", "SHN", "VQF", "WAV", "WMA", "WV",  "XM",  "YM"};
  for (int i = 0; i < defauts.size(); ++i) formats.ExtFormat[i] = defauts[i];
  formats.DernierFormat = static_cast<int>(defauts.size()) - 1;
}
