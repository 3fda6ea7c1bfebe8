#!/usr/bin/env bash
# Installs the Debian 12 packages the game and its tests need, only those missing.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  qt6-base-dev libxcb1-dev
  libsqlite3-dev sqlite3 libzip-dev libsdl2-mixer-dev libsimpleini-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-arphic-uming fonts-liberation fonts-wqy-microhei
  xvfb xdotool x11-utils imagemagick
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
