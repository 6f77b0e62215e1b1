#!/usr/bin/env bash
# `tunevault-cli lister --format csv|json|m3u8` of the 1,000,000 rows of generer_catalogue,
# their sound properties beside them (a few unknown, a row in 23 with none), every CD row on a
# CD-ROM drive D: with a native folder; beside today's lister (texte: the titles, read from the
# title index alone) and lister --chemin (which, like the formats, reads each row from the
# table in title order). Best of 5, wall clock, process start included; the peak anonymous
# memory as mesurer-tout.sh measures it, for the whole catalogue and for one CD of 333 rows:
# a flat memory is the same for both. Python's csv and json readers check the rows.
# Usage: bench_formats.sh BUILD   (BENCH_FORMATS: work folder)
set -euo pipefail
build="$(cd "$1" && pwd)"
scripts="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$scripts/mesures.sh"
travail="${BENCH_FORMATS:-$build/bench-formats}"
cli="$build/app/tunevault-cli"
mkdir -p "$travail/cd"
cd "$travail"

proprietes() { sqlite3 "$1" "SELECT COUNT(*) FROM ProprietesAudio" 2> /dev/null || echo 0; }
if [ "$(proprietes Tunevault.mdb)" = 0 ]; then
  rm -f Tunevault.mdb*
  if [ "$(proprietes "$build/bench-catalogue/Tunevault.mdb")" != 0 ]; then
    cp "$build/bench-catalogue/Tunevault.mdb" .
  else
    "$build/bench/generer_catalogue" 1000000 3000 > /dev/null
  fi
fi
echo "D: cdrom $travail/cd" > Tunevault.drives
echo "  $(sqlite3 Tunevault.mdb "SELECT COUNT(*) FROM Listdonnees") rows," \
     "$(proprietes Tunevault.mdb) rows of properties"

texte=$(meilleur "$cli" lister)
chemin=$(meilleur "$cli" lister --chemin)
ratio() { awk "BEGIN { printf \"%.2f\", $1 / $2 }"; }
echo "  lister (texte): $texte ms, anonyme au plus $(pic_anonyme "$cli" lister) ko"
echo "  lister --chemin: $chemin ms ($(ratio "$chemin" "$texte") x lister)," \
     "anonyme au plus $(pic_anonyme "$cli" lister --chemin) ko"
for format in csv json m3u8; do
  ms=$(meilleur "$cli" lister --format "$format")
  tout=$(pic_anonyme "$cli" lister --format "$format")
  un=$(pic_anonyme "$cli" lister --format "$format" --cd "Album 1501")
  echo "  lister --format $format: $ms ms ($(ratio "$ms" "$texte") x lister, $(ratio "$ms" "$chemin") x lister --chemin)," \
       "anonyme au plus $tout ko, un CD : $un ko"
done

# The titles Python reads back are today's lines, in their order.
"$cli" lister > texte.txt
"$cli" lister --format csv > liste.csv
"$cli" lister --format json > liste.json
python3 - texte.txt liste.csv liste.json <<'PY'
import csv, json, sys
with open(sys.argv[1], encoding='utf-8', newline='') as f:
    titres = f.read().split('\r\n')[:-1]
with open(sys.argv[2], encoding='utf-8', newline='') as f:
    lignes = list(csv.reader(f, strict=True))
with open(sys.argv[3], encoding='utf-8') as f:
    objets = json.load(f)
csv_ok = [l[0] for l in lignes[1:]] == titres and all(len(l) == 10 for l in lignes)
json_ok = [o['titre'] for o in objets] == titres
inconnus = sum(1 for o in objets if o['durée ms'] is None)
print('  relus par Python : csv %s, json %s, %d lignes, %d durees inconnues'
      % ('oui' if csv_ok else 'NON', 'oui' if json_ok else 'NON', len(titres), inconnus))
PY
rm -f texte.txt liste.csv liste.json
