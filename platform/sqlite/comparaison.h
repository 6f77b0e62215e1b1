#pragma once
#include <sqlite3.h>
#include <string>
#include <string_view>

// Texts compare the way a French reader expects. Letter case is ignored for every letter a
// title can hold (é = É, œ = Œ), not only ASCII, and the order is in two levels: first the
// texts without their accents and with their ligatures spelt out ("Écho" beside "Echo",
// "Œuvre" beside "Oeuvre"), then, only between texts equal so, their case-folded code points.
// Two texts are therefore equal exactly when their case-folded forms are.
//
// The collation SANSCASSE gives this order; the function CONTIENT(texte, motif) tells whether
// motif stands anywhere in texte as plain text, accents and case ignored.

// The order a catalogue's indexes were sorted by, kept in its PRAGMA user_version.
// 0: the case-folded code points alone; 1: the two-level order above.
inline constexpr int OrdreCodesPlies = 0;
inline constexpr int OrdreFrancais = 1;
inline constexpr int VersionOrdreCatalogue = OrdreFrancais;

// The case-folded UTF-8 form of a UTF-8 text (invalid bytes are kept as they are).
void PlierCasse(std::string_view texte, std::string& plie);
// The first-level form: case folded, accents and other combining marks dropped, ligatures
// spelt out. What CONTIENT searches.
void FormeDeBase(std::string_view texte, std::string& forme);

// The two-level order (OrdreFrancais).
int ComparerSansCasse(std::string_view a, std::string_view b);
// The case-folded code points alone (OrdreCodesPlies).
int ComparerCodesPlies(std::string_view a, std::string_view b);

// Registers SANSCASSE in the given order and CONTIENT on a connection; returns the SQLite
// result code.
int EnregistrerComparaisons(sqlite3* connexion, int ordre = VersionOrdreCatalogue);
