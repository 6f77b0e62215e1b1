#!/usr/bin/env bash
# Makes the small audio files of this folder with real encoders and taggers, so that
# test_fichiers checks LireTitre on what those programs actually write. Not run by the
# tests or CI: the files are committed. Re-run it by hand after changing it (it installs the
# Debian packages it needs, then overwrites every file it makes).
#
#   ffmpeg_id3v24.mp3   ffmpeg (libmp3lame), ID3v2.4 written by ffmpeg and an ID3v1 tag
#   mutagen_id3v23.mp3  ID3v2.3 in UTF-16 with a cover (APIC), saved by mutagen
#   mid3v2_id3v24.mp3   ID3v2.4 in UTF-8 with a cover, set by mutagen's mid3v2
#   flac_image.flac     flac --picture (7.7 KB), then comments set by metaflac after it
#   metaflac_minuscules.flac  names written in lower case by metaflac
#   oggenc.ogg          Ogg Vorbis, oggenc -t -a -l
#   opusenc.ogg         Ogg Opus (OpusTags), opusenc --title --artist
#   wavpack.wv          wavpack -w Title= -w Artist= (APEv2 at the end)
#   ffmpeg_wmav2.wma    ffmpeg wmav2 with title and artist (ASF content description)
#   mpcenc.mpc          Musepack SV8 ("MPCK") with an APEv2 tag, mpcenc --tag
set -euo pipefail
ici="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
paquets=(ffmpeg flac vorbis-tools opus-tools wavpack python3-mutagen musepack-tools)
manquants=()
for p in "${paquets[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
done
if [ ${#manquants[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${manquants[@]}"
fi

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
ff() { ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }

# A quarter of a second of 440 Hz, and a 16x16 cover.
ff -f lavfi -i "sine=frequency=440:duration=0.25:sample_rate=8000" -ac 1 -c:a pcm_s16le -fflags +bitexact "$tmp/ton8k.wav"
ff -f lavfi -i "sine=frequency=440:duration=0.1:sample_rate=44100" -ac 1 -c:a pcm_s16le -fflags +bitexact "$tmp/ton44k.wav"
ff -f lavfi -i "color=c=orange:s=16x16" -frames:v 1 "$tmp/pochette.png"
# 7.7 KB: puts the FLAC comments past the first 4 KiB.
ff -f lavfi -i "mandelbrot=s=64x64" -frames:v 1 "$tmp/grande.png"

# ffmpeg writes ID3v2.4 itself (Latin-1 text when it fits) and, asked to, an ID3v1 tag.
ff -i "$tmp/ton8k.wav" -c:a libmp3lame -b:a 8k -bitexact -id3v2_version 4 -write_id3v1 1 \
  -metadata title="Été" -metadata artist="Noël Dupré" "$ici/ffmpeg_id3v24.mp3"

# Plain MP3s without tags, tagged afterwards.
ff -i "$tmp/ton8k.wav" -c:a libmp3lame -b:a 8k -bitexact -id3v2_version 0 -write_xing 0 "$tmp/nu.mp3"
cp "$tmp/nu.mp3" "$ici/mutagen_id3v23.mp3"
# Debian's own python3, which python3-mutagen serves.
/usr/bin/python3 - "$ici/mutagen_id3v23.mp3" "$tmp/pochette.png" <<'PY'
import sys
from mutagen.id3 import ID3, TIT2, TPE1, TALB, APIC
chemin, image = sys.argv[1], sys.argv[2]
tags = ID3()
tags.add(TIT2(encoding=1, text="Ça va"))
tags.add(TPE1(encoding=1, text="Les Élèves"))
tags.add(TALB(encoding=1, text="Noël"))
tags.add(APIC(encoding=1, mime="image/png", type=3, desc="Pochette", data=open(image, "rb").read()))
tags.save(chemin, v2_version=3, v1=0)
PY
cp "$tmp/nu.mp3" "$ici/mid3v2_id3v24.mp3"
/usr/bin/mid3v2 -t "Noël" -a "Chœur d'Été" -A "Hiver" -p "$tmp/pochette.png:Pochette:3:image/png" "$ici/mid3v2_id3v24.mp3"

# flac writes its comment block before the picture; written again by metaflac, the comments
# come after it.
flac -s -f --best -P 256 -o "$ici/flac_image.flac" --picture="$tmp/grande.png" "$tmp/ton8k.wav"
metaflac --remove --block-type=VORBIS_COMMENT "$ici/flac_image.flac"
metaflac --set-tag="TITLE=Ça va" --set-tag="ARTIST=Émile" --set-tag="ALBUM=Été" "$ici/flac_image.flac"
flac -s -f --best -P 256 -o "$ici/metaflac_minuscules.flac" "$tmp/ton8k.wav"
metaflac --remove-all-tags --set-tag="title=Noël au balcon" --set-tag="artist=Zoé" \
  "$ici/metaflac_minuscules.flac"

oggenc -Q -q 0 -t "Été indien" -a "Joe Dassin" -l "Album" -o "$ici/oggenc.ogg" "$tmp/ton8k.wav"
opusenc --quiet --bitrate 6 --title "Ça va" --artist "Noël" --album "Hiver" \
  "$tmp/ton8k.wav" "$ici/opusenc.ogg"

wavpack -q -y -w "Title=Noël" -w "Artist=Gaëlle" -w "Album=Été" "$tmp/ton8k.wav" -o "$ici/wavpack.wv"

ff -i "$tmp/ton8k.wav" -c:a wmav2 -b:a 24k -bitexact -metadata title="Été" \
  -metadata artist="Ça va" "$ici/ffmpeg_wmav2.wma"

mpcenc --silent --overwrite --quality 0 --tag "Title=Noël" --tag "Artist=Élodie" \
  "$tmp/ton44k.wav" "$ici/mpcenc.mpc"

ls -l "$ici"
