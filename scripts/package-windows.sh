#!/usr/bin/env bash
# Builds quorvane.exe with the windows preset and packs it, with the README and the
# licence, into build/Quorvane-<version>-win64.zip. Usage: scripts/package-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh g++-mingw-w64-x86-64 googletest zip

cmake --preset windows >/dev/null
cmake --build --preset windows --target quorvane
exe=build/windows/src/win32/quorvane.exe
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows/CMakeCache.txt)
[ -n "$version" ] || { echo "no project version in build/windows/CMakeCache.txt" >&2; exit 1; }

# One program and nothing beside it.
scripts/check-windows-imports.sh "$exe"

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
x86_64-w64-mingw32-strip -o "$stage/quorvane.exe" "$exe"
cp README.md LICENSE "$stage/"
# The same sources give the same zip: every entry dated by the last commit.
stamp=$(git log -1 --format=%ct 2>/dev/null || date +%s)
touch -d "@$stamp" "$stage"/*
zip_file=$PWD/build/Quorvane-$version-win64.zip
rm -f "$zip_file"
(cd "$stage" && TZ=UTC zip -X -9 -q "$zip_file" quorvane.exe README.md LICENSE)
echo "Wrote $zip_file"
