# Sourced by the shell benchmarks that time one command: `source mesures.sh`.

# Best wall-clock milliseconds of five runs, the output thrown away.
meilleur() {
  local best="" t0 ms
  for _ in 1 2 3 4 5; do
    t0=$(date +%s%N)
    "$@" > /dev/null
    ms=$(( ($(date +%s%N) - t0) / 1000000 ))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}
# Peak anonymous memory (RssAnon, kB) of one run, sampled every 2 ms: the mapped catalogue
# pages are the file's, shared and dropped at will, and stay out of it.
pic_anonyme() {
  local pid pic=0 v
  "$@" > /dev/null &
  pid=$!
  while v=$(awk '/^RssAnon/ {print $2}' "/proc/$pid/status" 2>/dev/null) && [ -n "$v" ]; do
    [ "$v" -gt "$pic" ] && pic=$v
    sleep 0.002
  done
  wait "$pid"
  echo "$pic"
}
