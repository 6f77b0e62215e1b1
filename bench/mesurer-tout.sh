#!/usr/bin/env bash
# Runs every benchmark on a generated catalogue of 1,000,000 rows over 3,000 CDs, beside the
# same queries run raw in the sqlite3 shell on the same file.
set -euo pipefail
build="$1"
travail="${BENCH_DOSSIER:-$build/bench-catalogue}"
mkdir -p "$travail"
cd "$travail"
[ -f Tunevault.mdb ] || "$build/bench/generer_catalogue" 1000000 3000
export QT_QPA_PLATFORM=offscreen

echo "== start-up"
"$build/bench/bench_demarrage"
# Times one query in the sqlite3 shell: prints its "Run Time" line.
brut() { printf '.timer on\n%s;\n' "$2" | sqlite3 "$1" | grep -a '^Run Time'; }

echo "-- raw: sqlite3 shell, same file (no index it can use: our collation is unknown to it)"
for i in 1 2 3; do brut Tunevault.mdb "SELECT DISTINCT Compilation COLLATE NOCASE FROM Listdonnees ORDER BY 1"; done
echo "-- raw: sqlite3 shell, a copy with a NOCASE index on Compilation"
cp Tunevault.mdb raw.db
printf 'DROP INDEX ListdonneesCompilation;\nCREATE INDEX c ON Listdonnees(Compilation COLLATE NOCASE);\nANALYZE c;\n' | sqlite3 raw.db
for i in 1 2 3; do brut raw.db "SELECT DISTINCT Compilation COLLATE NOCASE FROM Listdonnees ORDER BY 1"; done
rm -f raw.db
