#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The program and its folder only: the test suites are scripts/test.sh's.
cmake --build build --target brevast -j"$(nproc)"
cd build/brevast && exec ./brevast
