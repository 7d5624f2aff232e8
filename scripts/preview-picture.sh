#!/usr/bin/env bash
# Draws the README's picture of "Preview changes..." (default docs/preview.png) on a fresh
# generated installation in a temporary folder, with Qt's offscreen platform.
# Usage: scripts/preview-picture.sh [output.png]
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/preview.png}"
cmake --preset default >/dev/null
cmake --build --preset default --target preview_picture make_installation
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build/default/tools/make_installation --out "$work/prefix" --models 2 --teams 2 --cars 3 >/dev/null
printf 'TGA' >"$work/icon.tga"
mkdir -p "$(dirname "$out")"
WINEPREFIX="$work/prefix" XDG_STATE_HOME="$work/state" QT_QPA_PLATFORM=offscreen \
  build/default/tools/preview_picture "$out" "$work/icon.tga"
echo "Wrote $out"
