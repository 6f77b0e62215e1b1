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

echo "== lister: every known format, by title, all rows"
for i in 1 2 3; do
  /usr/bin/time -f 'tunevault-cli lister : %e s' "$build/app/tunevault-cli" lister > /dev/null
done
# The 27 default extensions; the shell knows no SANSCASSE, so NOCASE stands in for it.
extensions="'669','AAC','APE','ASF','FLAC','IT','LA','MDL','MID','MOD','MP+','MP1','MP2','MP3','MPC','OFR','OGG','PAC','RKA','S3M','SHN','VQF','WAV','WMA','WV','XM','YM'"
# The rows go to /dev/null; the timer still writes its line on the shell's own output.
liste() { printf '.timer on\n.output /dev/null\n%s;\n' "$2" | sqlite3 "$1" | grep -a '^Run Time'; }
echo "-- raw: sqlite3 shell printing the same rows, same file"
for i in 1 2 3; do
  liste Tunevault.mdb "SELECT Nom FROM Listdonnees WHERE Type COLLATE NOCASE IN ($extensions) ORDER BY Nom COLLATE NOCASE"
done
