#!/usr/bin/env bash
# quorvane.exe takes no DLL from its own folder, where a downloaded program may lie beside a
# planted one:
#  1. the image's load configuration says that the DLLs the program imports, and theirs,
#     come from the system folder only;
#  2. a DLL of ours (planted.dll) beside the program as uxtheme.dll, which common controls
#     load as they start, and made to be preferred to Wine's own, leaves no mark through a
#     whole start-up; loaded on purpose, it does leave one.
# Wine takes no notice of the load configuration, and its own user32 imports version.dll
# before any of the program's code runs, so only what the program's start restricts is
# seen to hold here.
# Runs in the Wine prefix that scripts/test-windows.sh made (WINEPREFIX, server running).
# Usage: run.sh WINE
set -euo pipefail
wine=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
windows=$root/build/windows
exe=$windows/src/win32/quorvane.exe
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-dll-search.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "dll-search: $*" >&2; exit 1; }
windowsPath() { printf 'Z:%s' "${1//\//\\}"; }
runWine() { (cd "$WINEPREFIX" && "$wine" "$@"); }

# 1. DependentLoadFlags, at offset 0x4e of the load configuration the image points to.
address=$(x86_64-w64-mingw32-nm "$exe" | awk '$3 == "_load_config_used" { print $1 }')
header=$(x86_64-w64-mingw32-objdump -p "$exe")
base=$(awk '/^ImageBase/ { print $2 }' <<<"$header")
entry=$(awk '/Load Configuration Directory/ { print $3 }' <<<"$header")
[ -n "$address" ] && [ -n "$base" ] && [ -n "$entry" ] || fail "no load configuration in $exe"
[ $((0x$entry)) -eq $((0x$address - 0x$base)) ] ||
  fail "the image's load configuration entry ($entry) is not _load_config_used ($address)"
flags=$(x86_64-w64-mingw32-objdump -s --start-address=$((0x$address + 0x4e)) --stop-address=$((0x$address + 0x50)) \
  "$exe" | awk '/^ [0-9a-f]+ / { print $2 }')
[ "$flags" = 0008 ] || fail "the dependent load flags are $flags, not LOAD_LIBRARY_SEARCH_SYSTEM32 (0008)"

mkdir "$work/app" "$work/probe"
cp "$exe" "$work/app/"
cp "$windows/tests/planted.dll" "$work/app/uxtheme.dll"
cp "$windows/tests/planted.dll" "$work/probe/planted.dll"

# 2. The DLL marks when it is loaded...
runWine rundll32 "$(windowsPath "$work/probe/planted.dll"),touch" >/dev/null 2>&1 || true
[ -e "$work/probe/planted.dll.loaded" ] || fail "planted.dll left no mark when loaded on purpose"
# ...and quorvane.exe, through a start-up with its window, does not load it.
WINEDLLOVERRIDES="$WINEDLLOVERRIDES;uxtheme=n,b" runWine "$windows/tests/drive_window.exe" \
  "$(windowsPath "$work/app/quorvane.exe")" "$(windowsPath "$work/trace.txt")" startup >/dev/null 2>&1 ||
  fail "quorvane.exe did not start and close cleanly beside a planted uxtheme.dll"
[ ! -e "$work/app/uxtheme.dll.loaded" ] || fail "quorvane.exe loaded the uxtheme.dll beside it"
echo "dll-search: no DLL from the program's folder"
