#!/usr/bin/env bash
# Builds the core and its tests for 64-bit Windows with mingw-w64 and runs them under Wine,
# in a Wine prefix of their own that is made for the run and removed after it; last packs
# the zip and the installer (scripts/package-windows.sh) and installs, starts and
# uninstalls the installer there (tests/installer/run.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh g++-mingw-w64-x86-64 wine64 wine googletest zip unzip wixl msitools python3-olefile

echo "== windows =="
cmake --preset windows >/dev/null
cmake --build --preset windows
# The end-to-end run compares quorvane.exe with the Linux build's programs; the lock's run
# sets Linux processes against Windows ones.
cmake --preset default >/dev/null
cmake --build --preset default --target make_installation quorvane season_through_qt lock_counter

first() { for c in "$@"; do [ -n "$c" ] && [ -x "$c" ] && { echo "$c"; return; }; done; }
wine=$(first /usr/lib/wine/wine64 "$(command -v wine64 || true)" "$(command -v wine || true)")
wineserver=$(first /usr/lib/wine/wineserver64 "$(command -v wineserver || true)")
if [ -z "$wine" ] || [ -z "$wineserver" ]; then
  echo "Wine is not installed: no wine64 loader or wineserver found" >&2
  exit 1
fi

WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-wine.XXXXXX")
packages=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-packages.XXXXXX")
# No menu entries on this machine's desktop for the installer's Start-menu entry.
export WINEPREFIX DISPLAY= WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  rm -rf "$WINEPREFIX" "$packages"
}
trap cleanup EXIT

# One server for the whole run, so each test process does not start its own.
"$wineserver" -p
# Wine looks in the current folder first: start it where no program lies.
if ! (cd "$WINEPREFIX" && "$wine" wineboot -i) >"$WINEPREFIX.boot.log" 2>&1; then
  echo "Wine could not create its prefix in $WINEPREFIX:" >&2
  cat "$WINEPREFIX.boot.log" >&2
  rm -f "$WINEPREFIX.boot.log"
  exit 1
fi
rm -f "$WINEPREFIX.boot.log"
# Wine's null display driver: windows and controls are made and driven by messages, with no
# X server. The driver is chosen when the server starts, so start it again.
(cd "$WINEPREFIX" && "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f) >/dev/null
"$wineserver" -k
"$wineserver" -w
"$wineserver" -p
# The first program to run starts the desktop process, which stays and keeps the standard
# handles it inherited: start it from one whose handles lead nowhere, or CTest would wait
# for the desktop to close the pipes it reads a test's output from.
(cd "$WINEPREFIX" && "$wine" reg query 'HKCU\Software\Wine\Drivers') </dev/null >/dev/null 2>&1

ctest --preset windows
tests/end_to_end/run.sh "$wine"
tests/dll_search/run.sh "$wine"
tests/cross_lock/run.sh build/default/tests/lock_counter "$wine" build/windows/tests/lock_counter.exe
scripts/package-windows.sh "$packages"
tests/installer/run.sh "$wine" "$packages"
