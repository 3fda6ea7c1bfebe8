#!/usr/bin/env bash
# Runs every benchmark against a built tree (default: build), each with its target:
# the store, the window runtime, then the game side by side with a bare Qt window.
# Usage: bench/run.sh [build folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"

echo "== goods table: open and read every field of 13 records (target: median < 0.5 ms)"
"$build/bench/platform/platform_store_bench" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true 2>/dev/null | grep -E 'median|Benchmark|---'
echo "== unpacking a save: 10,000 empty members refused (target: median < 200 ms), a real save (target: median < 10 ms)"
"$build/bench/platform/platform_archive_bench" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true 2>/dev/null | grep -E 'median|Benchmark|---'
"$root/bench/ui/run.sh" "$build"
"$root/bench/game/run.sh" "$build"
