#!/usr/bin/env bash
# Cataloguing: `tunevault-cli cataloguer` over a generated tree beside its floor measured in the
# same run (plancher_cataloguer: walk, per audio file one open, two 4 KiB reads and one close,
# one transaction appending the rows to the indexed table), warm cache, second run counted.
#   20,000 audio files (the title benchmark's tree) and 4,000 other files, new catalogue;
#   200,000 audio files and 40,000 others (ten copies of that tree), new catalogue;
#   the 20,000-file CD replaced inside the catalogue of 1,000,000 rows of generer_catalogue;
#   the 20,000-file CD re-scanned unchanged (its files' stored titles kept from a stat of
#   each) beside a full cataloguing, warm and cold (caches dropped as root, as
#   bench_cataloguer_parallele.sh does), with the bytes each run reads (rchar of /proc/PID/io)
#   and, when BENCH_CLI_ANCIEN names an earlier build's tunevault-cli, that build's full
#   cataloguing measured in the same run.
# The copies are hard links to the title tree: distinct names and folders to walk, the same
# file contents (the floor reads them the same way).
# Usage: bench_cataloguer.sh BUILD   (BENCH_CATALOGUER: work folder, BENCH_TITRES: title tree,
#   RUNS: runs of the re-scan comparison, 3; BENCH_CLI_ANCIEN: an earlier tunevault-cli)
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

# BENCH_INCHANGE_SEUL=1: the unchanged re-scan comparison only.
[ "${BENCH_INCHANGE_SEUL:-0}" = 1 ] && tailles=20000 || tailles="20000 200000"
for taille in $tailles; do
  copies=$((taille / 20000))
  dossier="$travail/arbre-$taille"
  arbre "$dossier" "$copies" autres
  [ "${BENCH_INCHANGE_SEUL:-0}" = 1 ] && continue
  echo "== cataloguing $taille audio files and $((copies * 4000)) other files, warm cache, new catalogue"
  programme "$travail/programme-$taille" "$dossier"
  cataloguer "$travail/programme-$taille" 1 > /dev/null
  mesure=$(cataloguer "$travail/programme-$taille" 1)
  sol=$("$plancher" "$dossier" "$travail/programme-$taille/plancher.mdb" Arbre)
  compare "$taille files" "$mesure" "$sol" "$taille"
done

if [ "${BENCH_INCHANGE_SEUL:-0}" != 1 ]; then
echo "== re-scan: the CD of 20,000 rows replaced inside a catalogue of 1,000,000 rows"
rescan="$travail/programme-rescan"
programme "$rescan" "$travail/arbre-20000"
catalogue_million "$rescan"
cataloguer "$rescan" 0 > /dev/null
mesure=$(cataloguer "$rescan" 0)
lignes=$(lignes_catalogue "$rescan/Tunevault.mdb")
sol=$("$plancher" "$travail/arbre-20000" "$rescan/Tunevault.mdb" Arbre --remplacer)
compare "re-scan, $lignes rows in the catalogue" "$mesure" "$sol" 20000
fi

echo "== unchanged re-scan of the 20,000-file tree beside a full cataloguing, best of ${RUNS:-3}"
inchange="$travail/programme-inchange"
programme "$inchange" "$travail/arbre-20000"
runs="${RUNS:-3}"
nouveau="$cli"
ancien="${BENCH_CLI_ANCIEN:-}"

# The bytes one run of the command reads (its rchar, added to the shell's when it is reaped).
octets_lus() {
  (cd "$1" && bash -c 'avant=$(sed -n "s/^rchar: //p" /proc/$$/io); "$0" "$@" > /dev/null
    echo $(( $(sed -n "s/^rchar: //p" /proc/$$/io) - avant ))' "$cli" cataloguer Arbre G: "${@:2}")
}
vider() { sync; echo 3 > /proc/sys/vm/drop_caches 2> /dev/null; }
min() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a + 0 < b + 0) ? a : b }'; }
# best NEW [COLD]: the best seconds of RUNS runs of each build named by $builds, run in turn
# so that they see the machine alike; NEW=1 from no catalogue (a full reading), 0 over the
# catalogued tree (the unchanged re-scan); COLD=1 drops the caches before each run.
best() {
  local r m b
  local -A meilleur=()
  for ((r = 1; r <= runs; r++)); do
    for b in $builds; do
      cli="${!b}"
      # The re-scan is this build's alone.
      [ "$1" = 1 ] || [ "$b" = nouveau ] || continue
      [ "$1" = 1 ] || cataloguer "$inchange" 1 > /dev/null
      if [ "${2:-0}" = 1 ]; then
        [ "$1" = 1 ] && rm -f "$inchange"/Tunevault.mdb*
        vider || { echo "?"; return; }
        "$cli" > /dev/null 2>&1 || true
      fi
      m=$(cataloguer "$inchange" "$1")
      meilleur[$b]=$(min "${m#* }" "${meilleur[$b]:-}")
    done
  done
  cli="$nouveau"
  for b in $builds; do printf '%s ' "${meilleur[$b]:-?}"; done
}
builds="nouveau"
[ -n "$ancien" ] && builds="nouveau ancien"
read -r complet completAncien <<< "$(best 1)"
read -r froid froidAncien <<< "$(best 1 1)"
read -r rescan _ <<< "$(best 0)"
read -r rescanFroid _ <<< "$(best 0 1)"
cataloguer "$inchange" 1 > /dev/null
lusComplet=$(rm -f "$inchange"/Tunevault.mdb*; octets_lus "$inchange")
lusRescan=$(octets_lus "$inchange")
echo "  full cataloguing: warm $complet s, cold $froid s"
[ -n "$ancien" ] && awk -v c="$complet" -v a="$completAncien" -v cf="$froid" -v af="$froidAncien" 'BEGIN {
  printf "  the earlier build, run in turn: warm %s s (this one %.2f x, target <= 1.2), cold %s s (%s x)\n",
    a, c / a, af, (af + 0 > 0) ? sprintf("%.2f", cf / af) : "?" }'
awk -v c="$complet" -v r="$rescan" -v cf="$froid" -v rf="$rescanFroid" -v lc="$lusComplet" -v lr="$lusRescan" 'BEGIN {
  printf "  unchanged re-scan: warm %.3f s (%.2f x the full cataloguing, target <= 0.3), cold %s s (%s x, target <= 0.5)\n",
    r, r / c, rf, (rf + 0 > 0 && cf + 0 > 0) ? sprintf("%.2f", rf / cf) : "?"
  printf "  bytes read: full cataloguing %d, unchanged re-scan %d (%.2f MiB)\n", lc, lr, lr / 1048576 }'
