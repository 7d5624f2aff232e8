#!/usr/bin/env bash
# The Windows installer under Wine, as a player uses it:
#  1. an older version is installed, then this one over it (msiexec /i ... /qn): one
#     Quorvane remains, this version's program in Program Files, with a Start-menu entry
#     and an uninstall entry that names the version and the publisher;
#  2. the installed program starts and closes cleanly (tests/end_to_end/drive_window.exe);
#  3. uninstalling it (msiexec /x ... /qn) leaves no file and no registry value behind
#     that was not there before (Windows Installer's own empty folders and keys aside).
# Runs in the Wine prefix that scripts/test-windows.sh made (WINEPREFIX, server running).
# Usage: run.sh WINE PACKAGES_DIR   (the folder scripts/package-windows.sh wrote; the
# default preset's make_installation must be built)
set -euo pipefail
wine=$1
packages=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$root/build/windows/CMakeCache.txt")
msi=$packages/Quorvane-$version-win64.msi
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-msi.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "installer: $*" >&2; exit 1; }
windowsPath() { printf 'Z:%s' "${1//\//\\}"; }
runWine() { (cd "$WINEPREFIX" && "$wine" "$@"); }
# Windows Installer keeps a product's keys under its code with each group of hex digits
# reversed ("squished"); such a key left behind would be the product's.
squished() { /usr/bin/python3 -c 'import sys; h = sys.argv[1].strip("{}").replace("-", "")
print("".join(p[::-1] for p in (h[:8], h[8:12], h[12:16])) + "".join(h[i + 1] + h[i] for i in range(16, 32, 2)))' "$1"; }
property() { msiinfo export "$1" Property | tr -d '\r' | sed -n "s/^$2\t//p"; }
uninstallKey='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
value() { runWine reg query "$uninstallKey\\$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"; }

# What the prefix holds: every path under drive_c, the registry's keys and its values.
snapshot() {
  find "$WINEPREFIX/drive_c" | sort >"$work/$1.files"
  for hive in 'HKLM\Software' 'HKCU\Software'; do
    runWine reg export "$hive" "$(windowsPath "$work/$1.reg")" /y >/dev/null
    iconv -f UTF-16 -t UTF-8 "$work/$1.reg" | tr -d '\r'
  done >"$work/$1.registry"
  grep '^\[' "$work/$1.registry" | sort >"$work/$1.keys" || true
  grep -v '^\[' "$work/$1.registry" | grep -v '^$' >"$work/$1.values" || true
}

# This version's program, the one the zip holds, and an older version's installer of it.
unzip -q -d "$work" "$packages/Quorvane-$version-win64.zip" quorvane.exe
"$root/scripts/build-msi.py" "$work/quorvane.exe" "$root/src/win32/quorvane.ico" 0.0.1 \
  "$(git -C "$root" log -1 --format=%ct)" "$work/older.msi"
older=$(property "$work/older.msi" ProductCode)
current=$(property "$msi" ProductCode)
upgrade=$(property "$msi" UpgradeCode)
[ -n "$older" ] && [ -n "$current" ] && [ "$older" != "$current" ] || fail "no product codes, or the same for both versions"

# A small game for the program to find, in the prefix before the first snapshot.
"$root/build/default/tools/make_installation" --out "$work/game" --install-dir 'C:\Games\GTR' \
  --models 2 --teams 2 --cars 2 --locations 3 >/dev/null
cp -a "$work/game/drive_c/Games" "$WINEPREFIX/drive_c/"
trap 'rm -rf "$work" "$WINEPREFIX/drive_c/Games"' EXIT
runWine reg add 'HKLM\SOFTWARE\SBDT AB\GTR' /v InstallDir /d 'C:\Games\GTR' /f /reg:32 >/dev/null

snapshot before
# The snapshot sees what is there, or every comparison below would hold of nothing.
grep -q 'SBDT AB' "$work/before.keys" && grep -q InstallDir "$work/before.values" &&
  grep -q '/drive_c/Games/GTR/GameData$' "$work/before.files" ||
  fail "the snapshot of the prefix misses the game's folder or its registry value"
# 1.
runWine msiexec /i "$(windowsPath "$work/older.msi")" /qn || fail "the older version did not install"
[ "$(value "$older" DisplayVersion)" = 0.0.1 ] || fail "the older version has no uninstall entry"
runWine msiexec /i "$(windowsPath "$msi")" /qn || fail "this version did not install over the older one"
[ -z "$(value "$older" DisplayName)" ] || fail "the older version's uninstall entry stayed beside the new one"
[ "$(value "$current" DisplayName)" = Quorvane ] || fail "no uninstall entry named Quorvane"
[ "$(value "$current" DisplayVersion)" = "$version" ] || fail "the uninstall entry does not name version $version"
[ "$(value "$current" Publisher)" = "Quorvane developers" ] || fail "the uninstall entry does not name the publisher"
installed=$WINEPREFIX/drive_c/Program\ Files/Quorvane/quorvane.exe
cmp -s "$installed" "$work/quorvane.exe" || fail "Program Files\\Quorvane\\quorvane.exe is not this version's program"
shortcut=$(find "$WINEPREFIX/drive_c" -path '*/Start Menu/Programs/Quorvane.lnk')
[ -n "$shortcut" ] || fail "no Start-menu entry Quorvane.lnk"
echo "installer: $version installed over 0.0.1 in Program Files, with its Start-menu entry and uninstall entry"

# 2.
runWine "$root/build/windows/tests/drive_window.exe" 'C:\Program Files\Quorvane\quorvane.exe' \
  "$(windowsPath "$work/trace.txt")" startup || fail "the installed program did not start and close cleanly"
[ -s "$work/trace.txt" ] || fail "the installed program wrote no console trace"

# 3.
runWine msiexec /x "$(windowsPath "$msi")" /qn || fail "uninstalling failed"
snapshot after
left=$(comm -13 "$work/before.files" "$work/after.files" | while IFS= read -r p; do
  [ -d "$p" ] && [ -z "$(ls -A "$p")" ] || echo "$p"; done)
[ -z "$left" ] || fail "uninstalling left files behind: $left"
gone=$(comm -23 "$work/before.files" "$work/after.files")
[ -z "$gone" ] || fail "installing and uninstalling removed files that were there before: $gone"
diff "$work/before.values" "$work/after.values" >"$work/values.diff" ||
  fail "uninstalling left registry values changed: $(head -n 20 "$work/values.diff")"
keys=$(comm -13 "$work/before.keys" "$work/after.keys" |
  grep -i -e quorvane -e "${current//[\{\}]/}" -e "$(squished "$current")" -e "$(squished "$older")" \
  -e "$(squished "$upgrade")" || true)
[ -z "$keys" ] || fail "uninstalling left the product's registry keys: $keys"
echo "installer: started, uninstalled, and nothing stayed behind"
