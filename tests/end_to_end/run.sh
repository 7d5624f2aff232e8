#!/usr/bin/env bash
# quorvane.exe under Wine against the Linux build, on one generated installation (after
# checking that it imports only the system's DLLs):
#  1. the console trace of a start-up equals the Linux program's, line ends aside (the
#     Windows one ends every line with CR LF);
#  2. a season generated through the Win32 window, by the messages a user's actions send,
#     leaves the same car files, season file and icon, byte for byte, and writes the same
#     trace, as the same season generated through the Qt window on Linux.
# Runs in the Wine prefix that scripts/test-windows.sh made (WINEPREFIX, server running),
# after the other tests: it records the installation in that prefix's registry.
# Usage: run.sh WINE
set -euo pipefail
wine=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
linux=$root/build/default
windows=$root/build/windows
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-e2e.XXXXXX")
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
  rm -rf "$work" "$WINEPREFIX/drive_c/Games" "$WINEPREFIX/drive_c/season.tga"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$work/runtime  # Qt's, for the Linux window
export XDG_STATE_HOME=$work/state  # the undo journal of the Linux runs, not the user's
export XDG_CONFIG_HOME=$work/config  # and no installation the user chose
mkdir -m 700 "$XDG_RUNTIME_DIR"
fail() { echo "end-to-end: $*" >&2; exit 1; }
windowsPath() { printf 'Z:%s' "${1//\//\\}"; }
# Wine takes its command line in the locale's encoding: UTF-8 for the season's name.
runWine() { (cd "$WINEPREFIX" && LC_ALL=C.UTF-8 "$wine" "$@"); }

installDir='C:\Games\GTR'
# One program with nothing beside it: only the system's DLLs.
"$root/scripts/check-windows-imports.sh" "$windows/src/win32/quorvane.exe"

"$linux/tools/make_installation" --out "$work/linux" --install-dir "$installDir" >/dev/null
printf 'TRUEVISION-XFILE icon bytes \x00\x01\xff\r\n' >"$work/linux/drive_c/season.tga"
cp -a "$work/linux" "$work/linux-season"
# The same files where the Windows program finds them, under the same InstallDir.
cp -a "$work/linux/drive_c/Games" "$work/linux/drive_c/season.tga" "$WINEPREFIX/drive_c/"
runWine reg add 'HKLM\SOFTWARE\SBDT AB\GTR' /v InstallDir /d "$installDir" /f /reg:32 >/dev/null

# 1. Start-up. The Linux program runs until it is closed: wait until it sits idle with
# its trace written, then end it.
QT_QPA_PLATFORM=offscreen WINEPREFIX="$work/linux" "$linux/src/quorvane" >"$work/linux-trace.txt" 2>/dev/null &
app=$!
last=-1
for _ in $(seq 300); do
  size=$(stat -c %s "$work/linux-trace.txt")
  state=$(awk '{ print $3 }' "/proc/$app/stat" 2>/dev/null || echo gone)
  [ "$size" -gt 0 ] && [ "$size" = "$last" ] && [ "$state" = S ] && break
  last=$size
  sleep 0.1
done
kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
app=
[ -s "$work/linux-trace.txt" ] || fail "the Linux program wrote no trace"

runWine "$windows/tests/drive_window.exe" "$(windowsPath "$windows/src/win32/quorvane.exe")" \
  "$(windowsPath "$work/windows-trace.txt")" startup || fail "quorvane.exe did not start and close cleanly"
lines=$(wc -l <"$work/windows-trace.txt")
crlf=$(grep -c $'\r$' "$work/windows-trace.txt" || true)
[ "$lines" = "$crlf" ] || fail "$((lines - crlf)) of $lines trace lines do not end in CR LF"
tr -d '\r' <"$work/windows-trace.txt" | cmp -s - "$work/linux-trace.txt" ||
  fail "the start-up trace differs: $(tr -d '\r' <"$work/windows-trace.txt" | diff "$work/linux-trace.txt" - | head -5)"
echo "end-to-end: start-up trace of $lines lines equal"

# 2. One season on both sides.
code=ATR
name='Sæson Å 2026'
icon='C:\season.tga'
WINEPREFIX="$work/linux-season" "$linux/tests/season_through_qt" "$code" "$name" "$icon" \
  >"$work/linux-season-trace.txt" || fail "the Linux side refused the season"
runWine "$windows/tests/drive_window.exe" "$(windowsPath "$windows/src/win32/quorvane.exe")" \
  "$(windowsPath "$work/season-trace.txt")" season "$code" "$name" "$icon" || fail "the Windows season run failed"

written=$({ diff -rq "$work/linux/drive_c/Games" "$work/linux-season/drive_c/Games" || true; } | wc -l)
[ "$written" -ge 5 ] || fail "the season changed only $written files (3 car files, the season file and the icon expected)"
grep -q "$name" "$work/linux-season/drive_c/Games/GTR/GameData/$code.GDB" || fail "no season file named $name"
diff -r "$work/linux-season/drive_c/Games" "$WINEPREFIX/drive_c/Games" >&2 ||
  fail "the season's files differ between Linux and Windows"
tr -d '\r' <"$work/season-trace.txt" | cmp -s - "$work/linux-season-trace.txt" ||
  fail "the season's traces differ: $(tr -d '\r' <"$work/season-trace.txt" | diff "$work/linux-season-trace.txt" - | head -5)"
echo "end-to-end: the season's $written files are equal, byte for byte, and so are its traces"
