#!/usr/bin/env bash
# Runs the game benchmarks:
#  1. start-up until the menu is drawn, side by side with a bare Qt Widgets
#     window of the main window's size showing one Chinese label: medians of
#     CPU time (<= 1.3x), wall time (<= 1.3x) and peak RSS (<= 1.4x),
#  2. CPU while the main window waits for the player (<= 0.5% of a core over 10 s),
#     and once three modal windows are put back over it (the same over 5 s),
#  3. the day step of one journey without dialogs (median < 1 ms),
#  4. loading a save: crafted ones refused (median < 1 s) beside a real one,
#     and making a real save, read back before it is reported (median < 1 s),
#  5. random games of many steps, every save loaded back and compared.
# Usage: bench/game/run.sh [build folder]   (default: build)
# Needs Xvfb, xdotool and xwininfo (scripts/deps.sh installs them).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
program_dir="$build/brevast"
runs="${RUNS:-15}"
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

# Waits until the process shows a window of the given size (a pattern);
# prints its id.
wait_for_window() {
  local pid="$1" size="$2" deadline=$(( $(now_ms) + 20000 ))
  while [ "$(now_ms)" -lt "$deadline" ]; do
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
      if xwininfo -id "$id" 2>/dev/null | grep -qE -- "-geometry ${size}[+-]"; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.002
  done
  return 1
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
probe="$build/bench/game/brevast_startup_probe"

echo "== start-up until the menu is drawn, bare window and game alternating, $runs runs each"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
cd "$program_dir"
samples=$(mktemp)
for _ in $(seq "$runs"); do
  echo "bare $("$probe" 720x537 "$build/bench/game/brevast_bare_window")" >>"$samples"
  echo "game $("$probe" 380x250 ./brevast)" >>"$samples"
done
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"
column_median() { awk -v who="$1" -v col="$2" '$1 == who {print $col}' "$samples" | median; }
report() {
  local what="$1" col="$2" unit="$3" target="$4" bare game
  bare=$(column_median bare "$col")
  game=$(column_median game "$col")
  awk -v w="$what" -v b="$bare" -v g="$game" -v u="$unit" -v t="$target" 'BEGIN {
    r = g / b
    printf "%-9s bare %8.1f %s   game %8.1f %s   ratio %.2f (target <= %.1f): %s\n",
           w, b, u, g, u, r, t, (r <= t) ? "ok" : "TOO HIGH"
  }'
}
report "CPU" 2 ms 1.3
report "wall" 3 ms 1.3
report "peak RSS" 4 kB 1.4
rm -f "$samples"

echo "== CPU while the main window waits for the player (10 s)"
# Nanoseconds on a CPU, every thread of the process.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f", s}'; }
idle_percent() {
  local pid="$1" seconds="${2:-10}" before after
  before=$(cpu_ns "$pid")
  sleep "$seconds"
  after=$(cpu_ns "$pid")
  awk -v d=$((after - before)) -v s="$seconds" 'BEGIN {printf "%.2f", d / 1e9 / s * 100}'
}
./brevast >/dev/null 2>&1 &
pid=$!
menu=$(wait_for_window "$pid" 380x250)
xdotool mousemove --window "$menu" 308 210 click 1
wait_for_window "$pid" 720x537 >/dev/null
# Settled: the click's sound has ended and the audio device has been closed.
sleep 3
cpu=$(idle_percent "$pid")
kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
"$build/bench/game/brevast_ticking_window" >/dev/null 2>&1 &
pid=$!
wait_for_window "$pid" 720x537 >/dev/null
sleep 1
floor=$(idle_percent "$pid")
kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
awk -v c="$cpu" -v f="$floor" 'BEGIN {
  printf "CPU: %.2f%% of a core (target <= 0.5%%): %s\n", c, (c <= 0.5) ? "ok" : "TOO BUSY"
  printf "(for reference, a bare window woken ten times a second by an empty timer: %.2f%%)\n", f
}'

echo "== CPU once three modal windows are put back over the main window another program raised, no window manager (5 s)"
# The settings window, the file chooser of 保存进度 and the question whether
# to replace abc.sav, in a copy of the program folder.
copy=$(mktemp -d)
cp -r "$program_dir"/. "$copy"
echo "an earlier save" >"$copy/save/abc.sav"
(cd "$copy" && exec ./brevast >/dev/null 2>&1) &
pid=$!
menu=$(wait_for_window "$pid" 380x250)
xdotool mousemove --window "$menu" 308 210 click 1
main=$(wait_for_window "$pid" 720x537)
xdotool mousemove --window "$main" 175 505 click 1
settings=$(wait_for_window "$pid" 393x237)
xdotool mousemove --window "$settings" 324 28 click 1
# The file chooser: as wide as the main window, lower.
wait_for_window "$pid" '720x([0-9]{1,2}|[1-4][0-9]{2}|5[0-2][0-9]|53[0-6])' >/dev/null
xdotool type abc
xdotool key Return
sleep 1
xdotool windowraise "$main"
sleep 1
cpu=$(idle_percent "$pid" 5)
kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
rm -rf "$copy"
awk -v c="$cpu" 'BEGIN { printf "CPU: %.2f%% of a core (target <= 0.5%%, as idle): %s\n", c, (c <= 0.5) ? "ok" : "TOO BUSY" }'

echo "== day step of one journey, shipped goods table"
QT_QPA_PLATFORM=offscreen "$build/bench/game/brevast_bench_day_step" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true 2>/dev/null | grep -E 'median|Benchmark|---'
echo "(target: median < 1000 us)"

echo "== saves: a real game saved and read back, the largest crafted save and computed columns refused, a real save loaded"
QT_QPA_PLATFORM=offscreen "$build/bench/game/brevast_bench_load_save" 2>/dev/null | grep -E 'median|Benchmark|---'
echo "(target: median < 1000 ms for the save and each refusal)"

echo "== random games, every save loaded back and compared with the game it was made from"
QT_QPA_PLATFORM=offscreen "$build/bench/game/brevast_bench_saves_property" 2>/dev/null | grep -E 'PlayRandomGames|Benchmark|---|Failure|seed'
