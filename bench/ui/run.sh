#!/usr/bin/env bash
# The window runtime's measurements, under Xvfb:
#  1. loading and closing a window of forty units (median < 5 ms),
#  2. CPU of a shown window with three animated bars (< 1% of a core over 10 s).
# Usage: bench/ui/run.sh [build folder]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
export SDL_AUDIODRIVER=dummy
xvfb=""
demo=""
trap 'kill $demo $xvfb 2>/dev/null || true' EXIT
if [ -z "${DISPLAY:-}" ]; then
  display=":$((70 + RANDOM % 9))"
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY="$display"
  for _ in $(seq 100); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.05; done
fi
unset QT_QPA_PLATFORM

echo "== load and close a window of forty units"
"$build/bench/ui/ui_load_bench" 2>/dev/null | grep -E 'median|Benchmark|---'
echo "(target: median < 5 ms)"

echo "== CPU of a shown window with three animated bars (10 s)"
"$build/tests/ui/ui_demo" --bars >/dev/null 2>&1 &
demo=$!
for _ in $(seq 200); do xdotool search --onlyvisible --pid "$demo" >/dev/null 2>&1 && break; sleep 0.05; done
sleep 1
ticks() { awk '{print $14 + $15}' "/proc/$demo/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep 10
after=$(ticks)
cpu=$(awk -v d=$((after - before)) -v hz="$hz" 'BEGIN {printf "%.2f", d / hz / 10 * 100}')
verdict=$(awk -v c="$cpu" 'BEGIN {print (c < 1) ? "ok" : "TOO BUSY"}')
echo "CPU: ${cpu}% of a core (target < 1%): $verdict"
