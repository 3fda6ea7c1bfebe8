#!/usr/bin/env bash
# Installs the Debian 12 packages the game and its tests need, only those missing.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  qt6-base-dev libx11-dev libxcb1-dev libxcb-xinput-dev libxcb-damage0-dev qt6-translations-l10n
  libsqlite3-dev sqlite3 libzip-dev libsdl2-mixer-dev libsimpleini-dev libglib2.0-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-arphic-uming fonts-liberation fonts-wqy-microhei
  xvfb xauth xdotool x11-utils imagemagick
  openbox xfwm4 icewm kwin-x11 fluxbox dbus-daemon xserver-xorg-core xserver-xorg-video-dummy
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
# Another apt run (the one at boot, say) may hold the locks: wait for it
# rather than fail. The lock timeout covers install; update is retried.
apt=($sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 -qq)
for try in $(seq 1 60); do
  "${apt[@]}" update && break
  [ "$try" -eq 60 ] && exit 1
  echo "apt-get update failed (lock held?), trying again in 15 s"
  sleep 15
done
"${apt[@]}" install -y --no-install-recommends "${missing[@]}"
