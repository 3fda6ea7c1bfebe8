#!/usr/bin/env bash
# Runs the command on an X server of its own with two 1024x768 monitors side
# by side, the left one primary. Xorg on its dummy driver: Xvfb's screen
# cannot be split into monitors (it ignores xrandr --setmonitor). The
# monitors are there from the start: a window manager may read the screen's
# size only once.
set -euo pipefail
# One such server at a time on the machine, whichever build or checkout runs
# it: ctest's resource lock covers only its own run.
exec 9>"${TMPDIR:-/tmp}/brevast-two-monitors.lock"
flock 9
dir="$(mktemp -d)"
server=""
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT

monitor() {
  cat <<EOF
Section "Monitor"
  Identifier "$1"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
  Modeline "1024x768" 18.71 1024 1056 1120 1152 768 786 789 807
  Option "PreferredMode" "1024x768"
  Option "Enable" "true"
  $2
EndSection
EOF
}
{
  cat <<'EOF'
Section "Device"
  Identifier "card"
  Driver "dummy"
  VideoRam 32768
  Option "Monitor-DUMMY0" "left"
  Option "Monitor-DUMMY1" "right"
EndSection
Section "Screen"
  Identifier "screen"
  Device "card"
  Monitor "left"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 2048 768
  EndSubSection
EndSection
Section "ServerFlags"
  Option "AutoAddDevices" "false"
EndSection
EOF
  monitor left 'Option "Primary" "true"'
  monitor right 'Option "RightOf" "left"'
} >"$dir/xorg.conf"

# The server picks a free display and names it once it takes clients; it
# shares the console it was started from rather than switching to another.
mkfifo "$dir/display"
/usr/lib/xorg/Xorg -config "$dir/xorg.conf" -configdir "$dir" -logfile "$dir/xorg.log" -noreset -nolisten tcp \
  -novtswitch -sharevts -keeptty -displayfd 3 3>"$dir/display" </dev/null >/dev/null 2>&1 &
server=$!
read -r display <"$dir/display" || { cat "$dir/xorg.log" >&2; exit 1; }
export DISPLAY=":$display"
# The lock is the script's alone: a program the command leaves behind must not
# hold it.
"$@" 9>&-
