# Shared by the set-up commands: installs what is missing, then builds.
set -euo pipefail
racine="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
paquets=(build-essential cmake pkg-config qt6-base-dev qt6-translations-l10n libgl-dev libsqlite3-dev sqlite3 desktop-file-utils lintian appstream devscripts
  libxcb1-dev xvfb xauth openbox x11-utils)
# The encoders and players the tests make and play their sound files with.
paquets_tests=(ffmpeg lame flac vorbis-tools opus-tools wavpack musepack-tools mpv python3)

installer_paquets() {
  local manquants=()
  for p in "${paquets[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
  done
  [ ${#manquants[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${manquants[@]}"
}

construire() {
  cmake -S "$racine" -B "$racine/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$racine/build" -j "$(nproc)"
}
