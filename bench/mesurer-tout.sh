#!/usr/bin/env bash
# Runs every benchmark on a generated catalogue of 1,000,000 rows over 3,000 CDs, beside the
# same queries run raw in the sqlite3 shell, on the same file and on a copy indexed for it.
set -euo pipefail
build="$1"
scripts="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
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
rm -f raw.db

# The shell's peer for lister: the same rows in a table whose text columns are NOCASE, with
# the catalogue's indexes, so the shell orders and searches through them as lister does.
rm -f nocase.db
sqlite3 nocase.db <<'SQL'
ATTACH 'Tunevault.mdb' AS catalogue;
CREATE TABLE Listdonnees (Nom TEXT COLLATE NOCASE, Fichier TEXT COLLATE NOCASE, Taille INTEGER,
  Compilation TEXT COLLATE NOCASE, Type TEXT COLLATE NOCASE, NomCompil TEXT COLLATE NOCASE, FichierCompil TEXT COLLATE NOCASE);
INSERT INTO Listdonnees SELECT Nom, Fichier, Taille, Compilation, Type, NomCompil, FichierCompil FROM catalogue.Listdonnees ORDER BY rowid;
DETACH catalogue;
CREATE INDEX ListdonneesCompilation ON Listdonnees (Compilation, Nom);
CREATE INDEX ListdonneesType ON Listdonnees (Type);
CREATE INDEX ListdonneesNom ON Listdonnees (Nom, Type);
CREATE INDEX ListdonneesFichier ON Listdonnees (Fichier, Type);
CREATE INDEX ListdonneesTaille ON Listdonnees (Taille, Type);
ANALYZE;
SQL

source "$scripts/mesures.sh"
# comparer NAME "LISTER ARGUMENTS" "SQL" MAX_RATIO: times, ratio, same rows, memory.
comparer() {
  local nom="$1" arguments="$2" sql="$3" plafond="$4"
  local cli="$build/app/tunevault-cli"
  local ms_cli ms_shell memes anon hwm
  ms_cli=$(meilleur "$cli" lister $arguments)
  ms_shell=$(meilleur sqlite3 nocase.db "$sql")
  if cmp -s <("$cli" lister $arguments | tr -d '\r') <(sqlite3 nocase.db "$sql"); then memes=oui; else memes=NON; fi
  anon=$(pic_anonyme "$cli" lister $arguments)
  hwm=$( { /usr/bin/time -f %M "$cli" lister $arguments > /dev/null; } 2>&1 | tail -1)
  echo "  $nom : tunevault-cli lister $arguments $ms_cli ms, sqlite3 $ms_shell ms," \
       "rapport $(awk "BEGIN { printf \"%.2f\", $ms_cli / $ms_shell }") (plafond $plafond), memes lignes : $memes"
  echo "    memoire : anonyme au plus $((anon / 1024)) Mo (plafond 64 Mo), VmHWM $((hwm / 1024)) Mo dont les pages du catalogue"
}

echo "== lister beside the sqlite3 shell printing the same rows (NOCASE copy, same indexes), best of 5"
comparer "1,000,000 rows by title" "" "SELECT Nom FROM Listdonnees ORDER BY Nom" 1.5
comparer "search rock" "--chercher rock" \
  "SELECT Nom FROM Listdonnees WHERE Nom LIKE '%rock%' OR Fichier LIKE '%rock%' ORDER BY Nom" 1.0
rm -f nocase.db

echo "== lister --format csv, json and m3u8 beside today's lister, 1,000,000 rows with their properties, best of 5"
"$scripts/bench_formats.sh" "$build"

echo "== list export and playlist beside tunevault-cli lister writing the same rows to a file"
(cd "$travail" && "$build/bench/bench_export")
(cd "$travail" && "$build/bench/bench_playlist")

echo "== renaming and deleting a CD of 20,000 rows: tunevault-cli beside the same statement through the C API"
(cd "$travail" && "$build/bench/bench_cdmanage")

echo "== the French order beside the order it replaced, 1,000,000 generated rows"
mkdir -p "$travail/ordre"
(cd "$travail/ordre" && "$build/bench/bench_ordre")

echo "== title reading: LireTitre beside TagLib's FileRef and the floor, 20,000 files, warm cache"
arbre="${BENCH_TITRES:-$build/bench-titres}"
"$build/bench/generer_titres" "$arbre"
if [ -x "$build/bench/bench_titres" ]; then
  "$build/bench/bench_titres" "$arbre"
else
  echo "  bench_titres not built: TagLib (libtag1-dev) was not found when the build was configured"
fi

echo "== unsynchronised ID3v2.3 tags with large covers: LireTagId3 beside reading the tag's bytes, best of 5"
"$build/bench/bench_desynchro" "${BENCH_DESYNCHRO:-$build/bench-desynchro}"

echo "== cataloguing: tunevault-cli cataloguer beside its floor, 20,000 and 200,000 files, re-scan in 1,000,000 rows"
"$scripts/bench_cataloguer.sh" "$build"

echo "== searching a new CD: tunevault-cli chercher beside its floor, 20,000 and 200,000 files against 1,010,000 rows"
"$scripts/bench_chercher.sh" "$build"

echo "== cataloguing with the pooled title reading: fixed and CD-ROM drive, warm and cold, beside the floor"
"$scripts/bench_cataloguer_parallele.sh" "$build"
echo "== the walk of the title tree alone: on the calling thread, in the background with its folders listed ahead"
"$build/bench/bench_parcours" "${BENCH_TITRES:-$build/bench-titres}"

echo "== copying a new CD: CopierCD beside cp -r, 2,000 files of 1 MiB, same file system, warm cache"
"$scripts/bench_copier.sh" "$build"
