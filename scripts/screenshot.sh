#!/usr/bin/env bash
# Makes a screenshot of the Quorvane window on the demo installation, under a virtual X
# server. Usage: scripts/screenshot.sh [output.png [text]]   (default docs/quorvane.png)
# With a text, it is typed into the find box first (Ctrl+F, then the keys), as a user
# finds: docs/finding.png is `scripts/screenshot.sh docs/finding.png "Team 07"`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh xvfb xauth x11-utils imagemagick xdotool

out="${1:-docs/quorvane.png}"
find="${2:-}"
cmake --preset default >/dev/null
cmake --build --preset default
exe="$PWD/build/default/src/quorvane"

demo="$PWD/build/default/demo-installation"
[ -f "$demo/system.reg" ] || build/default/tools/make_installation --out "$demo"

mkdir -p "$(dirname "$out")"
WINEPREFIX="$demo" xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
  set -euo pipefail
  "$1" >/dev/null &
  app=$!
  trap "kill $app 2>/dev/null || true" EXIT
  for _ in $(seq 100); do
    id=$(xwininfo -root -tree | awk "/\"Quorvane\"/ { print \$1; exit }")
    [ -n "$id" ] && break
    sleep 0.2
  done
  [ -n "$id" ] || { echo "the Quorvane window did not appear" >&2; exit 1; }
  sleep 1  # let it paint
  if [ -n "$3" ]; then
    xdotool windowfocus --sync "$id"
    xdotool key ctrl+f
    xdotool type --delay 80 "$3"
    sleep 1
  fi
  import -window "$id" "$2"
' screenshot "$exe" "$out" "$find"
echo "Wrote $out"
