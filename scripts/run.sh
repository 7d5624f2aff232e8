#!/usr/bin/env bash
# Installs what is missing, builds Quorvane and opens it.
#
# Quorvane finds the simulator through a Wine prefix ($WINEPREFIX, else the installation
# chosen in its Installation menu, else the first of the usual places that records it; see
# the README). When none records an installation, a demo
# installation is generated inside build/ and Quorvane opens on it; the prefixes are only
# read, never written.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

cmake --preset default >/dev/null
cmake --build --preset default
exe=build/default/src/quorvane

# The same lookup as the program's, which tells where it looked.
if build/default/tools/find_installation >/dev/null; then
  exec "$exe"
fi

demo="$PWD/build/default/demo-installation"
if [ ! -f "$demo/system.reg" ]; then
  generator=build/default/tools/make_installation
  if [ ! -x "$generator" ]; then
    echo "No GTR installation is recorded, and the installation generator" >&2
    echo "($generator) is not part of this build, so there is no demo to open." >&2
    exit 1
  fi
  "$generator" --out "$demo"
fi
build/default/tools/find_installation || true
echo "Opening Quorvane on the demo installation in $demo (a Wine prefix of its own)."
WINEPREFIX="$demo" exec "$exe"
