#!/usr/bin/env bash
# Draws every window's reference picture again (tests/reference/*.png) after
# an intended change of its look. Usage: scripts/update-references.sh [build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
cmake --build "$build" -j3 --target brevast_game_tests
BREVAST_UPDATE_REFERENCES=1 QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
  "$build/tests/game/brevast_game_tests" --gtest_filter='ReferencePictureTest.*'
echo "Written: tests/reference/*.png; look at each before committing."
