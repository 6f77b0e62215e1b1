#!/usr/bin/env bash
# Cataloguing: `tunevault-cli cataloguer` over a generated tree beside its floor measured in the
# same run (plancher_cataloguer: walk, per audio file one open, two 4 KiB reads and one close,
# one transaction appending the rows to the indexed table), warm cache, second run counted.
#   20,000 audio files (the title benchmark's tree) and 4,000 other files, new catalogue;
#   200,000 audio files and 40,000 others (ten copies of that tree), new catalogue;
#   the 20,000-file CD replaced inside the catalogue of 1,000,000 rows of generer_catalogue.
# The copies are hard links to the title tree: distinct names and folders to walk, the same
# file contents (the floor reads them the same way).
# Usage: bench_cataloguer.sh BUILD   (BENCH_CATALOGUER: work folder, BENCH_TITRES: title tree)
set -euo pipefail
build="$(cd "$1" && pwd)"
travail="${BENCH_CATALOGUER:-$build/bench-cataloguer}"
titres="${BENCH_TITRES:-$build/bench-titres}"
cli="$build/app/tunevault-cli"
plancher="$build/bench/plancher_cataloguer"
mkdir -p "$travail"
"$build/bench/generer_titres" "$titres" > /dev/null

# Other files beside the tracks of each album folder: a cover, a booklet, notes, a cue sheet.
autres() {
  local album
  while IFS= read -r -d '' album; do
    printf 'JFIF%.0s' {1..512} > "$album/pochette.jpg"
    printf '%%PDF-1.4 livret' > "$album/livret.pdf"
    printf 'Notes de pochette\r\n' > "$album/notes.txt"
    printf 'FILE "album.wav" WAVE\r\n' > "$album/album.cue"
  done < <(find "$1" -mindepth 2 -maxdepth 2 -type d -print0)
}

# arbre FOLDER COPIES: that many copies of the title tree, each with its other files.
arbre() {
  local dossier="$1" copies="$2" c
  [ -f "$dossier/.complet" ] && return
  rm -rf "$dossier"
  mkdir -p "$dossier"
  for ((c = 1; c <= copies; c++)); do
    cp -al "$titres" "$dossier/Copie $c"
    rm -f "$dossier/Copie $c/attendus.tsv" "$dossier/Copie $c/.complet"
    autres "$dossier/Copie $c"
  done
  touch "$dossier/.complet"
}

# A program directory whose drive G: is the tree.
programme() {
  mkdir -p "$1"
  printf 'G: fixe %s\n' "$2" > "$1/Tunevault.drives"
}

secondes() { date +%s.%N; }

# cataloguer PROGRAM_DIR NEW: one timed run of the command; NEW=1 starts from no catalogue.
cataloguer() {
  local debut fin pistes
  [ "$2" = 1 ] && rm -f "$1"/Tunevault.mdb "$1"/Tunevault.mdb-wal "$1"/Tunevault.mdb-shm
  debut=$(secondes)
  pistes=$(cd "$1" && "$cli" cataloguer Arbre G:)
  fin=$(secondes)
  echo "$pistes $(awk -v a="$debut" -v b="$fin" 'BEGIN { printf "%.3f", b - a }')"
}

# compare LABEL "TRACKS SECONDS" FLOOR_LINE FILES
compare() {
  local pistes="${2% *}" duree="${2#* }" sol
  sol=$(sed -n 's/.*files, \([0-9.]*\) s .*/\1/p' <<< "$3")
  echo "$3"
  awk -v n="$4" -v t="$duree" -v p="$pistes" -v s="$sol" -v l="$1" 'BEGIN {
    printf "  tunevault-cli cataloguer: %d tracks stored, %.3f s, %.0f files/s, %.2f x the floor (%s)\n", p, t, n / t, t / s, l }'
}

for taille in 20000 200000; do
  copies=$((taille / 20000))
  dossier="$travail/arbre-$taille"
  arbre "$dossier" "$copies"
  echo "== cataloguing $taille audio files and $((copies * 4000)) other files, warm cache, new catalogue"
  programme "$travail/programme-$taille" "$dossier"
  cataloguer "$travail/programme-$taille" 1 > /dev/null
  mesure=$(cataloguer "$travail/programme-$taille" 1)
  sol=$("$plancher" "$dossier" "$travail/programme-$taille/plancher.mdb" Arbre)
  compare "$taille files" "$mesure" "$sol" "$taille"
done

echo "== re-scan: the CD of 20,000 rows replaced inside a catalogue of 1,000,000 rows"
rescan="$travail/programme-rescan"
programme "$rescan" "$travail/arbre-20000"
rm -f "$rescan"/Tunevault.mdb*
if [ -f "$build/bench-catalogue/Tunevault.mdb" ]; then
  cp "$build/bench-catalogue/Tunevault.mdb" "$rescan/"
else
  (cd "$rescan" && "$build/bench/generer_catalogue" 1000000 3000 > /dev/null)
fi
cataloguer "$rescan" 0 > /dev/null
mesure=$(cataloguer "$rescan" 0)
lignes=$(sqlite3 "$rescan/Tunevault.mdb" "SELECT COUNT(*) FROM Listdonnees" 2> /dev/null || echo "?")
sol=$("$plancher" "$travail/arbre-20000" "$rescan/Tunevault.mdb" Arbre --remplacer)
compare "re-scan, $lignes rows in the catalogue" "$mesure" "$sol" 20000
