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
source "$(dirname "${BASH_SOURCE[0]}")/commun-bench.sh" "$1"
travail="${BENCH_CATALOGUER:-$build/bench-cataloguer}"
plancher="$build/bench/plancher_cataloguer"
mkdir -p "$travail"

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

# A program directory whose drive G: is the tree.
programme() {
  mkdir -p "$1"
  printf 'G: fixe %s\n' "$2" > "$1/Tunevault.drives"
}

# compare LABEL "TRACKS SECONDS" FLOOR_LINE FILES
compare() {
  local pistes="${2% *}" duree="${2#* }" sol
  sol=$(duree_plancher "$3")
  echo "$3"
  awk -v n="$4" -v t="$duree" -v p="$pistes" -v s="$sol" -v l="$1" 'BEGIN {
    printf "  tunevault-cli cataloguer: %d tracks stored, %.3f s, %.0f files/s, %.2f x the floor (%s)\n", p, t, n / t, t / s, l }'
}

for taille in 20000 200000; do
  copies=$((taille / 20000))
  dossier="$travail/arbre-$taille"
  arbre "$dossier" "$copies" autres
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
catalogue_million "$rescan"
cataloguer "$rescan" 0 > /dev/null
mesure=$(cataloguer "$rescan" 0)
lignes=$(lignes_catalogue "$rescan/Tunevault.mdb")
sol=$("$plancher" "$travail/arbre-20000" "$rescan/Tunevault.mdb" Arbre --remplacer)
compare "re-scan, $lignes rows in the catalogue" "$mesure" "$sol" 20000
