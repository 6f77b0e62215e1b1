# Sourced by the shell benchmarks over the title tree: `source commun-bench.sh BUILD`.
# Sets build (absolute), titres (BENCH_TITRES, or the build's bench-titres) and cli, and makes
# the title tree when it is not there yet.
build="$(cd "$1" && pwd)"
titres="${BENCH_TITRES:-$build/bench-titres}"
cli="$build/app/tunevault-cli"
"$build/bench/generer_titres" "$titres" > /dev/null

secondes() { date +%s.%N; }

# arbre FOLDER COPIES [COMMAND]: that many hard-linked copies of the title tree, COMMAND run on
# each copy; kept from one run to the next once whole.
arbre() {
  local dossier="$1" copies="$2" chaque="${3:-}" c
  [ -f "$dossier/.complet" ] && return
  rm -rf "$dossier"
  mkdir -p "$dossier"
  for ((c = 1; c <= copies; c++)); do
    cp -al "$titres" "$dossier/Copie $c"
    rm -f "$dossier/Copie $c/attendus.tsv" "$dossier/Copie $c/.complet"
    [ -z "$chaque" ] || "$chaque" "$dossier/Copie $c"
  done
  touch "$dossier/.complet"
}

# cataloguer PROGRAM_DIR NEW: one timed run of the command over drive G:; NEW=1 starts from
# no catalogue. Prints "TRACKS SECONDS".
cataloguer() {
  local debut fin pistes
  [ "$2" = 1 ] && rm -f "$1"/Tunevault.mdb "$1"/Tunevault.mdb-wal "$1"/Tunevault.mdb-shm
  debut=$(secondes)
  pistes=$(cd "$1" && "$cli" cataloguer Arbre G:)
  fin=$(secondes)
  echo "$pistes $(awk -v a="$debut" -v b="$fin" 'BEGIN { printf "%.3f", b - a }')"
}

# catalogue_million PROGRAM_DIR: the catalogue of 1,000,000 rows over 3,000 CDs, copied from
# mesurer-tout's when it has made one, generated otherwise.
catalogue_million() {
  rm -f "$1"/Tunevault.mdb*
  if [ -f "$build/bench-catalogue/Tunevault.mdb" ]; then
    cp "$build/bench-catalogue/Tunevault.mdb" "$1/"
  else
    (cd "$1" && "$build/bench/generer_catalogue" 1000000 3000 > /dev/null)
  fi
}

# The rows of a catalogue file, "?" where sqlite3 cannot tell.
lignes_catalogue() { sqlite3 "$1" "SELECT COUNT(*) FROM Listdonnees" 2> /dev/null || echo "?"; }

# The floor's seconds from its line.
duree_plancher() { sed -n 's/.*files, \([0-9.]*\) s .*/\1/p' <<< "$1"; }
