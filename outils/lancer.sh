#!/usr/bin/env bash
# Installs the missing packages, builds, prepares the program directory "programme/" and
# starts Tunevault Audio there (its catalogue, settings and help live beside it).
source "$(dirname "${BASH_SOURCE[0]}")/commun.sh"
installer_paquets
construire
programme="$racine/programme"
mkdir -p "$programme"
cp "$racine/build/app/tunevault" "$racine/build/app/tunevault-cli" "$programme/"
if compgen -G "$racine/data/*" >/dev/null; then cp -n "$racine"/data/* "$programme/"; fi
cd "$programme"
exec ./tunevault
