#pragma once
#include <QtGlobal>

class BaseSqlite;

// Appends `lignes` rows over `cds` CDs to the catalogue, shaped like a collector's: "Artist -
// Title" titles with French accents and ligatures, one in eight holding "rock" in some letter
// case, mostly MP3. The same rows for the same arguments.
void AjouterLignesGenerees(BaseSqlite& base, qint64 lignes, int cds);
