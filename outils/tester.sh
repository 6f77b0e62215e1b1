#!/usr/bin/env bash
# Installs the missing packages, builds and runs every test (windows offscreen, or under
# Xvfb with openbox where they need a window manager).
source "$(dirname "${BASH_SOURCE[0]}")/commun.sh"
installer_paquets "${paquets_tests[@]}"
construire
cd "$racine/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 600
