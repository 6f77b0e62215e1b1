#!/bin/sh
# The installed program: the files cmake --install lays out, the desktop entry and AppStream
# metadata, the launcher making the per-user directory, and the Debian package holding the
# same files, held against Debian's policy and hardening checks.
# Usage: installation.sh BUILD_DIR
set -eu
export QT_QPA_PLATFORM=offscreen
construction=$1
tmp=$(mktemp -d)
programme=
nettoyer() {
  if [ -n "$programme" ]; then kill "$programme" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap nettoyer EXIT
echec() { echo "ÉCHEC : $*" >&2; exit 1; }

racine="$tmp/racine"
DESTDIR="$racine" cmake --install "$construction" --prefix /usr >/dev/null
attendus="usr/bin/tunevault
usr/bin/tunevault-cli
usr/bin/tunevault-lanceur
usr/share/tunevault-modeles/Tunevault.rtf
usr/share/tunevault-modeles/Pelicorn.url
usr/share/applications/example.pelicorn.tunevault.desktop
usr/share/metainfo/example.pelicorn.tunevault.metainfo.xml
usr/share/icons/hicolor/scalable/apps/tunevault.svg
usr/share/man/man1/tunevault.1.gz
usr/share/man/man1/tunevault-cli.1.gz
usr/share/man/man1/tunevault-lanceur.1.gz
usr/share/doc/tunevault/copyright
usr/share/doc/tunevault/changelog.Debian.gz
usr/share/lintian/overrides/tunevault"
tailles="16 22 24 32 48 64 128 256 512"
for t in $tailles; do
  attendus="$attendus
usr/share/icons/hicolor/${t}x$t/apps/tunevault.png"
done
if [ -e "$construction/platform/sqlite/libtunevault_sqlite.so" ]; then
  attendus="$attendus
usr/lib/$(gcc -print-multiarch)/tunevault/libtunevault_sqlite.so"
fi
for f in $attendus; do
  [ -f "$racine/$f" ] || echec "$f n'est pas installé"
done
for f in tunevault tunevault-cli tunevault-lanceur; do
  [ -x "$racine/usr/bin/$f" ] || echec "usr/bin/$f n'est pas exécutable"
done
entree="$racine/usr/share/applications/example.pelicorn.tunevault.desktop"
desktop-file-validate "$entree" || echec "entrée de menu refusée"
for ligne in "Exec=/usr/bin/tunevault-lanceur" "TryExec=/usr/bin/tunevault-lanceur" "Icon=tunevault" \
  "StartupWMClass=tunevault"; do
  grep -qx "$ligne" "$entree" || echec "entrée de menu sans $ligne"
done
appstreamcli validate --no-net --pedantic "$racine/usr/share/metainfo/example.pelicorn.tunevault.metainfo.xml" \
  >"$tmp/appstream.log" 2>&1 || { cat "$tmp/appstream.log" >&2; echec "fiche AppStream refusée"; }
# Each PNG is a real square image of its size: the signature, then the IHDR width and height.
for t in $tailles; do
  entete=$(od -An -tx1 -N24 "$racine/usr/share/icons/hicolor/${t}x$t/apps/tunevault.png" | tr -d ' \n')
  cote=$(printf '%08x' "$t")
  [ "$entete" = "89504e470d0a1a0a0000000d49484452$cote$cote" ] || echec "icône PNG $t : $entete"
done

# The manual pages render without a warning, and the command's names every word its help
# lists.
for page in tunevault tunevault-cli tunevault-lanceur; do
  fichier="$racine/usr/share/man/man1/$page.1.gz"
  gzip -dc "$fichier" | groff -ww -z -man >"$tmp/groff.log" 2>&1 || echec "groff $page"
  [ ! -s "$tmp/groff.log" ] || { cat "$tmp/groff.log" >&2; echec "avertissements de groff pour $page"; }
  MANWIDTH=80 man --warnings -l "$fichier" >"$tmp/$page.txt" 2>"$tmp/man.log" || echec "man -l $page"
  [ ! -s "$tmp/man.log" ] || { cat "$tmp/man.log" >&2; echec "avertissements de man pour $page"; }
done
mots=$("$racine/usr/bin/tunevault-cli" --help | sed -n 's/^  \([a-z]*\).*/\1/p')
[ -n "$mots" ] || echec "aucun mot dans l'aide"
for mot in $mots --dossier --help --version TUNEVAULT_DOSSIER XDG_DATA_HOME Tunevault.drives; do
  grep -q -- "$mot" "$tmp/tunevault-cli.txt" || echec "la page tunevault-cli(1) ne parle pas de $mot"
done

# Starts the launcher given as arguments with HOME=$maison and no XDG_DATA_HOME, waits until
# the program replaced it (the copies happen before the exec: the directory is final then)
# and has its catalogue, and stops it.
demarrer() {
  (cd "$tmp" && HOME="$maison" exec env -u XDG_DATA_HOME PATH=/usr/bin:/bin "$@") >/dev/null 2>&1 &
  programme=$!
  n=0
  until [ "$(readlink -f /proc/$programme/exe 2>/dev/null)" = "$(readlink -f "$(dirname "$1")/tunevault")" ]; do
    kill -0 "$programme" 2>/dev/null || echec "le lanceur $1 s'est arrêté"
    n=$((n + 1)); [ "$n" -lt 600 ] || echec "le lanceur $1 n'a pas lancé le programme"
    sleep 0.1
  done
  [ "$(readlink -f /proc/$programme/cwd)" = "$(readlink -f "$dossier")" ] || echec "le programme ne tourne pas dans $dossier"
  # Its catalogue in that directory shows it is up and working there.
  until [ -s "$dossier/Tunevault.mdb" ]; do
    kill -0 "$programme" 2>/dev/null || echec "le programme lancé par $1 s'est arrêté"
    n=$((n + 1)); [ "$n" -lt 600 ] || echec "pas de catalogue dans $dossier"
    sleep 0.1
  done
  kill "$programme"; wait "$programme" 2>/dev/null || true; programme=
}

# The launcher, with a fresh HOME and no XDG_DATA_HOME, makes ~/.local/share/tunevault.
maison="$tmp/maison"
mkdir -p "$maison"
dossier="$maison/.local/share/tunevault"
demarrer "$racine/usr/bin/tunevault-lanceur"
cmp -s "$dossier/Tunevault.rtf" "$racine/usr/share/tunevault-modeles/Tunevault.rtf" || echec "aide absente"
cmp -s "$dossier/Pelicorn.url" "$racine/usr/share/tunevault-modeles/Pelicorn.url" || echec "raccourci absent"

# A second start keeps the user's own help file.
echo "à moi" >"$dossier/Tunevault.rtf"
demarrer "$racine/usr/bin/tunevault-lanceur"
[ "$(cat "$dossier/Tunevault.rtf")" = "à moi" ] || echec "l'aide de l'utilisateur a été remplacée"

# The per-user install, in a home whose path holds a space, with ~/.local/bin out
# of PATH: the menu entry names the launcher by its absolute path, quoted as desktop entries
# quote, and that command starts the program in the user's directory.
maison="$tmp/mai son"
dossier="$maison/.local/share/tunevault"
mkdir -p "$maison"
HOME="$maison" cmake --install "$construction" --prefix "$maison/.local" >/dev/null
entree="$maison/.local/share/applications/example.pelicorn.tunevault.desktop"
desktop-file-validate "$entree" || echec "entrée de menu de ~/.local refusée"
essai=$(sed -n 's/^TryExec=//p' "$entree" | sed 's/\\\\/\\/g')
[ "$essai" = "$maison/.local/bin/tunevault-lanceur" ] && [ -x "$essai" ] || echec "TryExec : $essai"
# The Exec value: the string's backslashes undone, "%%" made "%", then its quoting read as
# the shell reads double quotes, which the desktop entry's quoting was made to match.
commande=$(sed -n 's/^Exec=//p' "$entree" | sed 's/\\\\/\\/g; s/%%/%/g')
eval "set -- $commande"
[ $# -eq 1 ] && [ "$1" = "$maison/.local/bin/tunevault-lanceur" ] || echec "Exec : $commande"
demarrer "$1"
cmp -s "$dossier/Tunevault.rtf" "$maison/.local/share/tunevault-modeles/Tunevault.rtf" || echec "aide de ~/.local absente"
# A second install leaves the user's changed help file alone.
echo "à moi" >"$dossier/Tunevault.rtf"
HOME="$maison" cmake --install "$construction" --prefix "$maison/.local" >/dev/null
[ "$(cat "$dossier/Tunevault.rtf")" = "à moi" ] || echec "une seconde installation a remplacé l'aide de l'utilisateur"
# An upgrade shipping another help: the launcher refreshes an unchanged copy, keeps a changed one.
modele="$maison/.local/share/tunevault-modeles/Tunevault.rtf"
cp "$modele" "$dossier/Tunevault.rtf"
demarrer "$1"
echo "{\\rtf1 nouvelle aide}" >"$modele"
demarrer "$1"
cmp -s "$dossier/Tunevault.rtf" "$modele" || echec "l'aide inchangée n'a pas été mise à jour"
echo "à moi" >"$dossier/Tunevault.rtf"
echo "{\\rtf1 aide suivante}" >"$modele"
demarrer "$1"
[ "$(cat "$dossier/Tunevault.rtf")" = "à moi" ] || echec "la mise à jour a remplacé l'aide changée par l'utilisateur"
[ -z "$(find "$dossier" -name '*.nouveau.*')" ] || echec "copie à moitié faite laissée"

# The Debian package: the same files, and its Depends names the runtime packages.
paquets="$tmp/paquets"
(cd "$construction" && cpack -G DEB -B "$paquets" >"$tmp/cpack.log" 2>&1) \
  || { cat "$tmp/cpack.log" >&2; echec "cpack"; }
deb=$(ls "$paquets"/tunevault_*.deb)
dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./||' >"$tmp/contenu"
for f in $attendus; do
  grep -qx "$f" "$tmp/contenu" || echec "$f manque dans le paquet"
done
# The package carries the version the command gives.
version=$(dpkg-deb -f "$deb" Version)
[ "$("$racine/usr/bin/tunevault-cli" --version)" = "tunevault-cli ${version%-1}" ] || echec "version du paquet : $version"
dependances=$(dpkg-deb -f "$deb" Depends)
for p in libqt6core6 libqt6gui6 libqt6widgets6 libsqlite3-0 qt6-qpa-plugins qt6-translations-l10n; do
  echo "$dependances" | grep -q "$p" || echec "Depends sans $p : $dependances"
done
dpkg-deb -f "$deb" Homepage | grep -q "^https://" || echec "Homepage"
dpkg-deb -f "$deb" Maintainer | grep -vq "@localhost" || echec "Maintainer"
[ "$(dpkg-deb -f "$deb" Description | wc -l)" -gt 4 ] || echec "description courte"
dpkg-deb -e "$deb" "$tmp/controle"
! grep -qs ldconfig "$tmp/controle"/* || echec "le paquet lance ldconfig"

# Debian's policy: no error and no warning from lintian.
lintian -E -I --pedantic --tag-display-limit 0 "$deb" >"$tmp/lintian.log" 2>&1 || true
cat "$tmp/lintian.log" >"$construction/lintian.log"
! grep -q "^[EW]:" "$tmp/lintian.log" || echec "lintian"

# The packaged programs are PIE, stack protected, fortified, fully RELRO and bound now.
dpkg-deb -x "$deb" "$tmp/extrait"
for f in tunevault tunevault-cli; do
  hardening-check --nocfprotection "$tmp/extrait/usr/bin/$f" >"$tmp/durcissement.log" 2>&1 \
    || { cat "$tmp/durcissement.log" >&2; echec "hardening-check $f"; }
  grep -q "Fortify Source functions: yes" "$tmp/durcissement.log" || { cat "$tmp/durcissement.log" >&2; echec "$f non fortifié"; }
done
# The package's own files, extracted, run as installed: the launcher seeds a fresh home.
maison="$tmp/maison-paquet"
dossier="$maison/.local/share/tunevault"
mkdir -p "$maison"
demarrer "$tmp/extrait/usr/bin/tunevault-lanceur"
cmp -s "$dossier/Tunevault.rtf" "$tmp/extrait/usr/share/tunevault-modeles/Tunevault.rtf" || echec "aide du paquet absente"
echo "ok"
