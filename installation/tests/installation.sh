#!/bin/sh
# The installed program: the files cmake --install lays out, the desktop entry, the launcher
# making the per-user directory, and the Debian package holding the same files.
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
usr/share/tunevault/Tunevault.rtf
usr/share/tunevault/Pelicorn.url
usr/share/applications/tunevault.desktop
usr/share/icons/hicolor/scalable/apps/tunevault.svg
usr/share/icons/hicolor/64x64/apps/tunevault.png
usr/share/man/man1/tunevault.1.gz
usr/share/man/man1/tunevault-cli.1.gz"
if [ -e "$construction/platform/sqlite/libtunevault_sqlite.so" ]; then
  attendus="$attendus
usr/lib/libtunevault_sqlite.so"
fi
for f in $attendus; do
  [ -f "$racine/$f" ] || echec "$f n'est pas installé"
done
for f in tunevault tunevault-cli tunevault-lanceur; do
  [ -x "$racine/usr/bin/$f" ] || echec "usr/bin/$f n'est pas exécutable"
done
desktop-file-validate "$racine/usr/share/applications/tunevault.desktop" || echec "entrée de menu refusée"
grep -qx "Exec=tunevault-lanceur" "$racine/usr/share/applications/tunevault.desktop" || echec "Exec"
# The PNG is a real 64 x 64 image: the signature, then the IHDR width and height.
entete=$(od -An -tx1 -N24 "$racine/usr/share/icons/hicolor/64x64/apps/tunevault.png" | tr -d ' \n')
[ "$entete" = "89504e470d0a1a0a0000000d4948445200000040""00000040" ] || echec "icône PNG : $entete"

# The manual pages render without a warning, and the command's names every word its help
# lists.
for page in tunevault tunevault-cli; do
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

# The launcher, with a fresh HOME and no XDG_DATA_HOME, makes ~/.local/share/tunevault.
maison="$tmp/maison"
mkdir -p "$maison"
dossier="$maison/.local/share/tunevault"
(cd "$tmp" && HOME="$maison" exec env -u XDG_DATA_HOME "$racine/usr/bin/tunevault-lanceur") \
  >"$tmp/lanceur.log" 2>&1 &
programme=$!
# The launcher execs the program, so this pid is the program: wait for its catalogue.
n=0
while [ ! -s "$dossier/Tunevault.mdb" ]; do
  kill -0 "$programme" 2>/dev/null || { cat "$tmp/lanceur.log" >&2; echec "le programme s'est arrêté"; }
  n=$((n + 1))
  [ "$n" -lt 600 ] || echec "pas de catalogue dans $dossier"
  sleep 0.1
done
[ "$(readlink -f /proc/$programme/exe)" = "$(readlink -f "$racine/usr/bin/tunevault")" ] \
  || echec "le lanceur n'a pas laissé la place au programme"
[ "$(readlink -f /proc/$programme/cwd)" = "$(readlink -f "$dossier")" ] \
  || echec "le programme ne tourne pas dans $dossier"
cmp -s "$dossier/Tunevault.rtf" "$racine/usr/share/tunevault/Tunevault.rtf" || echec "aide absente"
cmp -s "$dossier/Pelicorn.url" "$racine/usr/share/tunevault/Pelicorn.url" || echec "raccourci absent"
kill "$programme"
wait "$programme" 2>/dev/null || true
programme=

# A second start keeps the user's own help file.
echo "à moi" >"$dossier/Tunevault.rtf"
HOME="$maison" XDG_DATA_HOME="$maison/.local/share" \
  "$racine/usr/bin/tunevault-lanceur" >/dev/null 2>&1 &
programme=$!
# The copy happens before the exec: once the program runs, the directory is final.
n=0
until [ "$(readlink -f /proc/$programme/exe 2>/dev/null)" = "$(readlink -f "$racine/usr/bin/tunevault")" ]; do
  kill -0 "$programme" 2>/dev/null || echec "second départ arrêté"
  n=$((n + 1)); [ "$n" -lt 600 ] || echec "second départ"
  sleep 0.1
done
kill "$programme"; wait "$programme" 2>/dev/null || true; programme=
[ "$(cat "$dossier/Tunevault.rtf")" = "à moi" ] || echec "l'aide de l'utilisateur a été remplacée"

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
[ "$("$racine/usr/bin/tunevault-cli" --version)" = "tunevault-cli $version" ] || echec "version du paquet : $version"
dependances=$(dpkg-deb -f "$deb" Depends)
for p in libqt6core6 libqt6gui6 libqt6widgets6 libsqlite3-0 qt6-qpa-plugins; do
  echo "$dependances" | grep -q "$p" || echec "Depends sans $p : $dependances"
done
echo "ok"
