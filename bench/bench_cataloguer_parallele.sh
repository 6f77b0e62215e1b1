#!/usr/bin/env bash
# Cataloguing with the pooled title reading: `tunevault-cli cataloguer` over the title
# benchmark's tree of 20,000 files, as a fixed drive (read by the pool) and as a CD-ROM drive
# (one file at a time), beside plancher_cataloguer (walk, one open, fstat, two 4 KiB reads and
# one close per file on one thread, one transaction) measured in the same run.
#   warm: after one run to fill the caches, RUNS runs of the command and of the floor in turn
#   (the floor's second pass counts), the best of each;
#   cold: the system's caches dropped before each measure (sync; echo 3 > drop_caches, as
#   root), best of RUNS. The program's own binaries are loaded again right after the drop
#   (a run with no arguments), as the floor loads its own before its clock starts: what is
#   measured cold is the tree.
# Usage: bench_cataloguer_parallele.sh BUILD   (BENCH_TITRES: title tree, RUNS: runs, 3;
#   FROID=0: warm only)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/commun-bench.sh" "$1"
travail="${BENCH_CATALOGUER:-$build/bench-cataloguer}/parallele"
runs="${RUNS:-3}"
plancher="$build/bench/plancher_cataloguer"
mkdir -p "$travail"

vider() {
  sync
  if ! echo 3 > /proc/sys/vm/drop_caches 2> /dev/null; then
    echo "  the caches cannot be dropped here (run as root): no cold measure" >&2
    return 1
  fi
}
# The smaller of two durations.
min() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a + 0 < b + 0) ? a : b }'; }
# The faster of two "TRACKS SECONDS" measures, the first where there is no second.
plus_rapide() {
  if [ -z "$2" ] || awk -v a="${1#* }" -v b="${2#* }" 'BEGIN { exit !(a + 0 < b + 0) }'; then echo "$1"; else echo "$2"; fi
}

# ligne LABEL "TRACKS SECONDS" FLOOR_SECONDS FILES TARGET
ligne() {
  local pistes="${2% *}" duree="${2#* }"
  awk -v n="$4" -v t="$duree" -v p="$pistes" -v s="$3" -v l="$1" -v c="$5" 'BEGIN {
    printf "  %s: cataloguer %d tracks, %.3f s, %.0f files/s; floor %.3f s, %.0f files/s; %.2f x the floor time (target %s)\n",
      l, p, t, n / t, s, n / s, t / s, c }'
}

fils=$(( $(getconf _NPROCESSORS_ONLN) * 2 ))
[ "$fils" -gt 32 ] && fils=32
echo "== cataloguing the title tree ($titres), pool of $fils threads on a fixed drive, one on a CD-ROM drive"
for type in fixe cdrom; do
  programme="$travail/programme-$type"
  mkdir -p "$programme"
  printf 'G: %s %s\n' "$type" "$titres" > "$programme/Tunevault.drives"

  cataloguer "$programme" 1 > /dev/null
  # The command and the floor in turn, so that both see the machine as it is; the best of each.
  chaud="" solChaud=""
  for ((r = 1; r <= runs; r++)); do
    mesure=$(cataloguer "$programme" 1)
    chaud=$(plus_rapide "$mesure" "$chaud")
    sol=$("$plancher" "$titres" "$programme/plancher.mdb" Arbre)
    solChaud=$(min "$(duree_plancher "$sol")" "$solChaud")
  done
  fichiers=$(sed -n 's/.*floor: \([0-9]*\) files.*/\1/p' <<< "$sol")
  ligne "$type, warm, best of $runs" "$chaud" "$solChaud" "$fichiers" "$([ $type = fixe ] && echo '<= 0.6' || echo 'as before')"

  [ "${FROID:-1}" = 0 ] && continue
  vider || continue
  froid="" solFroid=""
  for ((r = 1; r <= runs; r++)); do
    rm -f "$programme"/plancher.mdb*
    vider
    s=$(duree_plancher "$("$plancher" "$titres" "$programme/plancher.mdb" Arbre --froid)")
    solFroid=$(min "$s" "$solFroid")
    vider
    "$cli" > /dev/null 2>&1 || true
    mesure=$(cataloguer "$programme" 1)
    froid=$(plus_rapide "$mesure" "$froid")
  done
  ligne "$type, cold, best of $runs" "$froid" "$solFroid" "$fichiers" "$([ $type = fixe ] && echo '<= 0.5' || echo 'as before')"
done
