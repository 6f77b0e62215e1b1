#pragma once
#include <QString>
#include <array>
#include <cstdint>

// The known audio extensions: entries 0..DernierFormat of ExtFormat are used (upper case,
// no dot); SelFormat[i][0] is the main window's filter, SelFormat[i][1] the copy window's
// selection (1 selected). A selection follows the index, not the extension.
struct TableFormats {
  static constexpr int Capacite = 2001;
  std::array<QString, Capacite> ExtFormat;
  std::array<std::array<uint8_t, 2>, Capacite> SelFormat{};
  int DernierFormat = -1;
};

// The 27 default extensions in the order of the extension window's sorted list; the
// selections are left as they are.
void FormatsParDefaut(TableFormats& formats);
