#!/usr/bin/env bash
# Regenerates every picture, sound and card picture in assets/ and data/ from
# the sources in this folder. Needs (Debian): python3-pil python3-numpy sox
# lame fonts-arphic-ukai fonts-arphic-uming fonts-urw-base35 fonts-dejavu-core.
# The game's build does not run this; its results are committed.
# Also writes previews/ for looking at the fit: the map with the city names
# where the window writes them, and a mock of the main window with its units.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
py=/usr/bin/python3
cd "$here"
mkdir -p "$root/assets/pictures" "$root/assets/sounds" "$root/assets/pointer" "$root/data/cards" "$root/data/snd"
mkdir -p previews
"$py" pictures.py "$root/assets/pictures" previews/map-with-names.png
"$py" pointer.py "$root/assets/pointer/HandPointer.cur" previews/hand.png
"$py" preview.py "$root/assets/pictures" previews/main-window-mock.png
"$py" cards.py "$root/data/cards"
"$py" sounds.py "$root/assets/sounds" "$root/data/snd"
