#!/usr/bin/env bash
# Regenerates every picture, sound and card picture in assets/ and data/ from
# the sources in this folder. Needs (Debian): python3-pil python3-numpy sox
# lame fonts-arphic-ukai fonts-arphic-uming fonts-urw-base35 fonts-dejavu-core.
# The game's build does not run this; its results are committed.
# Usage: art/make.sh [folder for preview PNGs]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
py=/usr/bin/python3
cd "$here"
mkdir -p "$root/assets/pictures" "$root/assets/sounds" "$root/assets/pointer" "$root/data/cards" "$root/data/snd"
preview="${1:-}"
if [ -n "$preview" ]; then
  mkdir -p "$preview"
  "$py" pictures.py "$root/assets/pictures" "$preview/map-with-names.png"
  "$py" pointer.py "$root/assets/pointer/HandPointer.cur" "$preview/hand.png"
  "$py" preview.py "$root/assets/pictures" "$preview/main-window-mock.png"
else
  "$py" pictures.py "$root/assets/pictures"
  "$py" pointer.py "$root/assets/pointer/HandPointer.cur"
fi
"$py" cards.py "$root/data/cards"
"$py" sounds.py "$root/assets/sounds" "$root/data/snd"
