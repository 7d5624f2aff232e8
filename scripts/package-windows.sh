#!/usr/bin/env bash
# Builds quorvane.exe with the windows preset and packs it two ways, into build/ or OUT_DIR:
#   Quorvane-<version>-win64.zip  the stripped program, README.txt and LICENSE.txt (CR LF)
#   Quorvane-<version>-win64.msi  the installer (scripts/build-msi.py)
# The same sources give the same files: the program's PE time stamp, the zip's entries and
# the installer are dated by the last commit, or by SOURCE_DATE_EPOCH when it is set.
# Usage: scripts/package-windows.sh [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(mkdir -p "${1:-build}" && cd "${1:-build}" && pwd)
scripts/install-deps.sh g++-mingw-w64-x86-64 googletest zip wixl python3-olefile

SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export SOURCE_DATE_EPOCH  # mingw's ld takes the PE time stamp from it
exe=build/windows/src/win32/quorvane.exe
cmake --preset windows >/dev/null
# A program linked before, at another time, is linked again with this one.
rm -f "$exe"
cmake --build --preset windows --target quorvane
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows/CMakeCache.txt)
[ -n "$version" ] || { echo "no project version in build/windows/CMakeCache.txt" >&2; exit 1; }

# One program and nothing beside it.
scripts/check-windows-imports.sh "$exe"

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
x86_64-w64-mingw32-strip -o "$stage/quorvane.exe" "$exe"
crlf() { sed 's/\r$//; s/$/\r/' "$@"; }
sed "s/@VERSION@/$version/g" packaging/windows/README.txt | crlf >"$stage/README.txt"
crlf LICENSE >"$stage/LICENSE.txt"
# Entries in a fixed order, each with the commit's date and fixed modes, none of this
# machine's owners (-X).
chmod 0755 "$stage/quorvane.exe"
chmod 0644 "$stage/README.txt" "$stage/LICENSE.txt"
touch -d "@$SOURCE_DATE_EPOCH" "$stage"/*
zip_file=$out/Quorvane-$version-win64.zip
rm -f "$zip_file"
(cd "$stage" && TZ=UTC zip -X -9 -q "$zip_file" quorvane.exe README.txt LICENSE.txt)
echo "Wrote $zip_file"

msi_file=$out/Quorvane-$version-win64.msi
scripts/build-msi.py "$stage/quorvane.exe" src/win32/quorvane.ico "$version" "$SOURCE_DATE_EPOCH" "$msi_file"
echo "Wrote $msi_file"
