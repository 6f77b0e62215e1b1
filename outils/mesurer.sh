#!/usr/bin/env bash
# Builds and runs the benchmarks (a catalogue of a million rows is generated once).
source "$(dirname "${BASH_SOURCE[0]}")/commun.sh"
installer_paquets sqlite3 libtag1-dev
construire
exec "$racine/bench/mesurer-tout.sh" "$racine/build"
