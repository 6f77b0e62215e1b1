#pragma once
#include <sqlite3.h>
#include <string>
#include <string_view>

// Letter case is ignored for every letter a title can hold (é = É, œ = Œ), not only ASCII.
// The collation SANSCASSE orders texts by their case-folded code points; the function
// CONTIENT(texte, motif) tells whether motif stands anywhere in texte, as plain text.

// The case-folded UTF-8 form of a UTF-8 text (invalid bytes are kept as they are).
void PlierCasse(std::string_view texte, std::string& plie);

int ComparerSansCasse(std::string_view a, std::string_view b);

// Registers SANSCASSE and CONTIENT on a connection; returns the SQLite result code.
int EnregistrerComparaisons(sqlite3* connexion);
