#!/usr/bin/env bash
# Runs every benchmark on a generated catalogue of 1,000,000 rows over 3,000 CDs, beside the
# same queries run raw in the sqlite3 shell, on the same file and on a copy indexed for it.
set -euo pipefail
build="$1"
travail="${BENCH_DOSSIER:-$build/bench-catalogue}"
mkdir -p "$travail"
cd "$travail"
[ -f Tunevault.mdb ] || "$build/bench/generer_catalogue" 1000000 3000
export QT_QPA_PLATFORM=offscreen

# Times one query in the sqlite3 shell; its rows go nowhere, its "Run Time" line is printed.
brut() { printf '.timer on\n.output /dev/null\n%s;\n' "$2" | sqlite3 "$1" | grep -a '^Run Time' | sed "s/^/  $3 : /"; }
# The shell knows no SANSCASSE: on the same file NOCASE stands in for it and our indexes
# cannot serve; the copy raw.db has the same rows with NOCASE indexes of the same shape.
cp Tunevault.mdb raw.db
sqlite3 raw.db <<'SQL'
DROP INDEX ListdonneesCompilation; DROP INDEX ListdonneesNom; DROP INDEX ListdonneesFichier; DROP INDEX ListdonneesTaille;
CREATE INDEX c ON Listdonnees(Compilation COLLATE NOCASE, Nom COLLATE NOCASE);
CREATE INDEX n ON Listdonnees(Nom COLLATE NOCASE, Type);
ANALYZE c; ANALYZE n;
SQL
types="'669','AAC','APE','ASF','FLAC','IT','LA','MDL','MID','MOD','MP+','MP1','MP2','MP3','MPC','OFR','OGG','PAC','RKA','S3M','SHN','VQF','WAV','WMA','WV','XM','YM'"
cd_nom="Album 1501"

echo "== start-up: Demarrer fills List1"
"$build/bench/bench_demarrage"
echo "-- raw, DISTINCT Compilation"
brut Tunevault.mdb "SELECT DISTINCT Compilation COLLATE NOCASE FROM Listdonnees ORDER BY 1" "same file"
brut raw.db "SELECT DISTINCT Compilation COLLATE NOCASE FROM Listdonnees ORDER BY 1" "indexed copy"

echo "== the track list in the window"
"$build/bench/bench_liste" "$cd_nom"
echo "-- raw, indexed copy"
brut raw.db "SELECT Nom FROM Listdonnees WHERE +Type IN ($types) ORDER BY Nom COLLATE NOCASE LIMIT 40" "first screen, whole catalogue"
brut raw.db "SELECT COUNT(*) FROM Listdonnees WHERE Type IN ($types)" "count, every format"
brut raw.db "SELECT COUNT(*) FROM Listdonnees" "count, no condition"
brut raw.db "SELECT COUNT(*) FROM Listdonnees WHERE (Nom LIKE '%rock%' OR Fichier LIKE '%rock%') AND +Type IN ($types)" "count, LIKE rock"
brut raw.db "SELECT Nom FROM Listdonnees WHERE (Nom LIKE '%rock%' OR Fichier LIKE '%rock%') AND +Type IN ($types) ORDER BY Nom COLLATE NOCASE LIMIT 40" "first screen, LIKE rock"
brut raw.db "SELECT Nom FROM Listdonnees WHERE Compilation = '$cd_nom' COLLATE NOCASE AND +Type IN ($types) ORDER BY Nom COLLATE NOCASE" "one CD"

echo "== lister: every known format, by title, all rows"
for i in 1 2 3; do
  /usr/bin/time -f '  tunevault-cli lister : %e s' "$build/app/tunevault-cli" lister > /dev/null
done
echo "-- raw, the shell printing the same rows"
for i in 1 2 3; do
  brut Tunevault.mdb "SELECT Nom FROM Listdonnees WHERE Type IN ($types) ORDER BY Nom COLLATE NOCASE" "same file"
done
for i in 1 2 3; do
  brut raw.db "SELECT Nom FROM Listdonnees WHERE +Type IN ($types) ORDER BY Nom COLLATE NOCASE" "indexed copy"
done
rm -f raw.db

echo "== title reading: LireTitre beside TagLib's FileRef and the floor, 20,000 files, warm cache"
arbre="${BENCH_TITRES:-$build/bench-titres}"
"$build/bench/generer_titres" "$arbre"
if [ -x "$build/bench/bench_titres" ]; then
  "$build/bench/bench_titres" "$arbre"
else
  echo "  bench_titres not built: TagLib (libtag1-dev) was not found when the build was configured"
fi

echo "== cataloguing: tunevault-cli cataloguer beside its floor, 20,000 and 200,000 files, re-scan in 1,000,000 rows"
"$build/bench/bench_cataloguer.sh" "$build"
