#!/usr/bin/env bash
# Installs what is missing, builds the game and runs every test: once in a
# plain build, once with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs="$(nproc)"
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
# Set, it would pass every picture test by drawing its reference anew.
unset BREVAST_UPDATE_REFERENCES
# A hang fails its test by name after this many seconds.
limit=300

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs" --timeout "$limit"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DBREVAST_SANITIZE=ON
cmake --build build-sanitize -j"$jobs"
# Leaks are checked; the suppressions name only system libraries' own caches.
# Thread-local storage is not scanned: LeakSanitizer crashes on the stale
# entry a library unloaded by SDL leaves in the main thread's table, and not
# scanning it can only report more, never hide a leak of ours.
ASAN_OPTIONS=detect_leaks=1 \
LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp":use_tls=0:print_suppressions=0 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs" --timeout "$limit"
