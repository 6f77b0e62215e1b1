#!/usr/bin/env bash
# Copying a new CD: CopierCD over 2,000 generated MP3 files of 1 MiB (2 GiB) to a folder of
# the same file system, warm cache, runs alternating with `cp -r` and `cp -r && sync` of the same tree (sync and
# removal of each copy untimed), best and median; the analysis timed apart. Beside them the
# file copy alone, by copy_file_range and by reads and writes, shows what the engine costs.
# Usage: bench_copier.sh BUILD [RUNS]   (BENCH_COPIER: work folder, needs 4.5 GB free)
set -euo pipefail
build="$(cd "$1" && pwd)"
travail="${BENCH_COPIER:-$build/bench-copier}"
mkdir -p "$travail"
"$build/bench/bench_copier" "$travail" "${2:-5}"
