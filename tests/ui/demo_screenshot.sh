#!/usr/bin/env bash
# Shows the demo window under Xvfb and takes a screenshot of it.
# Usage: tests/ui/demo_screenshot.sh <build folder> <out.png> [demo options]
set -euo pipefail
build="$(cd "$1" && pwd)"
out="$2"
shift 2
display=":$((80 + RANDOM % 9))"
Xvfb "$display" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$demo" "$xvfb" 2>/dev/null || true' EXIT
export DISPLAY="$display" SDL_AUDIODRIVER=dummy
unset QT_QPA_PLATFORM
for _ in $(seq 100); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.05; done
"$build/tests/ui/ui_demo" "$@" &
demo=$!
for _ in $(seq 200); do xdotool search --onlyvisible --pid "$demo" >/dev/null 2>&1 && break; sleep 0.05; done
sleep 1.5
import -window root "$out"
echo "screenshot: $out"
