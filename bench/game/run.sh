#!/usr/bin/env bash
# Runs the game benchmarks side by side:
#  1. start-up to the menu vs a bare Qt Widgets window of the same size (<= 1.5x),
#  2. CPU while the main window waits for the player (< 1% of a core over 10 s),
#  3. the day step of one journey without dialogs (median < 1 ms).
# Usage: bench/game/run.sh [build folder]   (default: build)
# Needs Xvfb, xdotool and xwininfo (scripts/deps.sh installs them).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
program_dir="$build/brevast"
runs="${RUNS:-7}"
export SDL_AUDIODRIVER=dummy

xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  display=":$((90 + RANDOM % 9))"
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY="$display"
  for _ in $(seq 100); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.05; done
fi
unset QT_QPA_PLATFORM

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# Waits until the process shows a window of the given size; prints its id.
wait_for_window() {
  local pid="$1" size="$2" deadline=$(( $(now_ms) + 20000 ))
  while [ "$(now_ms)" -lt "$deadline" ]; do
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
      if xwininfo -id "$id" 2>/dev/null | grep -q -- "-geometry ${size}"; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.002
  done
  return 1
}

# Waits until a viewable window of the given size appears on the display.
# One xwininfo a poll, so the poll itself stays short whatever else is shown.
wait_for_viewable() {
  local size="$1" deadline=$(( $(now_ms) + 20000 )) id
  while [ "$(now_ms)" -lt "$deadline" ]; do
    for id in $(xwininfo -root -tree 2>/dev/null | awk -v s=" ${size}+" 'index($0, s) {print $1}'); do
      xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable' && return 0
    done
    sleep 0.002
  done
  return 1
}

# Milliseconds from the start of the command to its window of the given size.
time_to_window() {
  local size="$1"; shift
  local start pid
  start=$(now_ms)
  "$@" >/dev/null 2>&1 &
  pid=$!
  wait_for_viewable "$size" || { kill "$pid"; echo "no window" >&2; return 1; }
  echo $(( $(now_ms) - start ))
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

echo "== start-up to the menu, $runs runs each (median ms)"
cd "$program_dir"
bare=$(for _ in $(seq "$runs"); do time_to_window 720x537 "$build/bench/game/brevast_bare_window"; done | median)
game=$(for _ in $(seq "$runs"); do time_to_window 380x250 ./brevast; done | median)
ratio=$(awk -v g="$game" -v b="$bare" 'BEGIN {printf "%.2f", g / b}')
verdict=$(awk -v r="$ratio" 'BEGIN {print (r <= 1.5) ? "ok" : "TOO SLOW"}')
echo "bare window: ${bare} ms   menu shown: ${game} ms   ratio ${ratio} (target <= 1.5): $verdict"

echo "== CPU while the main window waits for the player (10 s)"
./brevast >/dev/null 2>&1 &
pid=$!
menu=$(wait_for_window "$pid" 380x250)
xdotool mousemove --window "$menu" 308 210 click 1
wait_for_window "$pid" 720x537 >/dev/null
sleep 1
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep 10
after=$(ticks)
kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
cpu=$(awk -v d=$((after - before)) -v hz="$hz" 'BEGIN {printf "%.2f", d / hz / 10 * 100}')
verdict=$(awk -v c="$cpu" 'BEGIN {print (c < 1) ? "ok" : "TOO BUSY"}')
echo "CPU: ${cpu}% of a core (target < 1%): $verdict"

echo "== day step of one journey, shipped goods table"
QT_QPA_PLATFORM=offscreen "$build/bench/game/brevast_bench_day_step" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true 2>/dev/null | grep -E 'median|Benchmark|---'
echo "(target: median < 1000 us)"
