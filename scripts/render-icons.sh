#!/usr/bin/env bash
# Renders the application icon (desktop/icons/quorvane.svg) into the PNG sizes the desktop
# looks for, desktop/icons/hicolor/<size>x<size>/quorvane.png, which are committed. Run it
# after changing the picture. Installs librsvg2-bin (rsvg-convert) when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh librsvg2-bin
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "desktop/icons/hicolor/${size}x${size}"
  rsvg-convert -w "$size" -h "$size" desktop/icons/quorvane.svg -o "desktop/icons/hicolor/${size}x${size}/quorvane.png"
done
