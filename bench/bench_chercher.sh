#!/usr/bin/env bash
# Searching a new CD: `tunevault-cli chercher` over the title benchmark's tree of 20,000 files
# against the 1,000,000 rows of generer_catalogue plus half of that tree catalogued (so half
# the tracks are known and take their second lookup), warm cache, second run counted, process
# start included; beside its floor measured in the same run (plancher_chercher: the walk,
# per file one open, two 4 KiB reads and one close, and one prepared indexed lookup through
# the sqlite3 C API on the same file with our collation). Peak memory is the run's VmHWM.
# Then the same for 200,000 files (ten hard-linked copies of the tree).
# Usage: bench_chercher.sh BUILD   (BENCH_CHERCHER: work folder, BENCH_TITRES: title tree)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/commun-bench.sh" "$1"
travail="${BENCH_CHERCHER:-$build/bench-chercher}"
plancher="$build/bench/plancher_chercher"
mkdir -p "$travail"

# The half of the tree the catalogue knows: every other album folder, hard-linked.
moitie="$travail/moitie"
if [ ! -f "$moitie/.complet" ]; then
  rm -rf "$moitie"
  mkdir -p "$moitie"
  i=0
  while IFS= read -r -d '' album; do
    [ $((i % 2)) = 0 ] && cp -al "$album" "$moitie/"
    i=$((i + 1))
  done < <(find "$titres" -mindepth 1 -maxdepth 1 -type d -print0 | sort -z)
  touch "$moitie/.complet"
fi

# The catalogue: 1,000,000 generated rows, then the half tree catalogued from drive H:.
programme="$travail/programme"
mkdir -p "$programme"
if [ ! -f "$programme/.complet" ]; then
  catalogue_million "$programme"
  printf 'H: fixe %s\n' "$moitie" > "$programme/Tunevault.drives"
  (cd "$programme" && "$cli" cataloguer Moitie H: > /dev/null)
  touch "$programme/.complet"
fi
lignes=$(lignes_catalogue "$programme/Tunevault.mdb")

for taille in 20000 200000; do
  copies=$((taille / 20000))
  if [ "$taille" = 20000 ]; then dossier="$titres"; else dossier="$travail/arbre-$taille"; arbre "$dossier" "$copies"; fi
  printf 'H: fixe %s\nG: fixe %s\n' "$moitie" "$dossier" > "$programme/Tunevault.drives"
  echo "== chercher: $taille files against $lignes rows, warm cache, second run, process start included"
  (cd "$programme" && "$cli" chercher --resume G: > /dev/null)
  debut=$(secondes)
  resume=$(cd "$programme" && "$cli" chercher --resume G: | tr -d '\r' | tail -2)
  fin=$(secondes)
  hwm=$( { (cd "$programme" && /usr/bin/time -f %M "$cli" chercher G: > /dev/null); } 2>&1 | tail -1)
  sol=$("$plancher" "$dossier" "$programme/Tunevault.mdb")
  echo "$sol"
  echo "$resume" | sed 's/^/  /'
  s=$(duree_plancher "$sol")
  awk -v n="$taille" -v a="$debut" -v b="$fin" -v s="$s" -v h="$hwm" 'BEGIN {
    t = b - a
    printf "  tunevault-cli chercher: %.3f s, %.0f files/s, %.2f x the floor (at most 2), VmHWM %d MB (at most 300)\n",
      t, n / t, t / s, h / 1024 }'
done
