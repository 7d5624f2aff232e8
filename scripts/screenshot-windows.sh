#!/usr/bin/env bash
# Makes a screenshot of quorvane.exe's window on the demo installation: Wine's X11 driver
# under a virtual X server, in a Wine prefix made for it and removed afterwards.
# Usage: scripts/screenshot-windows.sh [output.png]   (default docs/quorvane-windows.png)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh g++-mingw-w64-x86-64 wine64 wine googletest xvfb xauth x11-utils imagemagick

out=$(realpath -m "${1:-docs/quorvane-windows.png}")  # the capture runs in the prefix
cmake --preset windows >/dev/null
cmake --build --preset windows --target quorvane
cmake --preset default >/dev/null
cmake --build --preset default --target make_installation
exe="$PWD/build/windows/src/win32/quorvane.exe"
demo="$PWD/build/default/demo-installation"
[ -f "$demo/system.reg" ] || build/default/tools/make_installation --out "$demo"

WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-shot.XXXXXX")
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
mkdir -p "$(dirname "$out")"
xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
  set -euo pipefail
  cd "$WINEPREFIX"
  wine wineboot -i >/dev/null 2>&1
  cp -a "$3/drive_c/." "$WINEPREFIX/drive_c/"
  wine reg add "HKLM\\SOFTWARE\\SBDT AB\\GTR" /v InstallDir /d "C:\\Games\\GTR" /f /reg:32 >/dev/null
  wine "$1" >/dev/null &
  for _ in $(seq 150); do
    id=$(xwininfo -root -tree | awk "/\"Quorvane\"/ { print \$1; exit }")
    [ -n "$id" ] && break
    sleep 0.2
  done
  [ -n "$id" ] || { echo "the Quorvane window did not appear" >&2; exit 1; }
  sleep 2  # let it paint
  import -window "$id" "$2"
  wineserver -k
' screenshot "$exe" "$out" "$demo"
echo "Wrote $out"
