#!/usr/bin/env bash
# Installs what is missing, builds Quorvane and opens it.
#
# Quorvane finds the simulator through the Wine prefix ($WINEPREFIX, else ~/.wine). When
# that prefix records no installation, a demo installation is generated inside build/
# and Quorvane opens on it; the real prefix is only read, never written.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

cmake --preset default >/dev/null
cmake --build --preset default
exe=build/default/src/quorvane

# Whether system.reg holds InstallDir under the simulator's key, in either registry view.
recorded() {
  local reg="$1/system.reg"
  [ -r "$reg" ] || return 1
  awk '
    /^\[/ { inkey = (tolower($0) ~ /^\[software\\\\(wow6432node\\\\)?sbdt ab\\\\gtr\]/) }
    inkey && tolower($0) ~ /^"installdir"=/ { found = 1; exit }
    END { exit !found }
  ' "$reg"
}

prefix="${WINEPREFIX:-$HOME/.wine}"
if recorded "$prefix"; then
  exec "$exe"
fi

demo="$PWD/build/default/demo-installation"
if [ ! -f "$demo/system.reg" ]; then
  generator=build/default/tools/make_installation
  if [ ! -x "$generator" ]; then
    echo "No GTR installation is recorded in $prefix, and the installation generator" >&2
    echo "($generator) is not part of this build, so there is no demo to open." >&2
    exit 1
  fi
  "$generator" --out "$demo"
fi
echo "No GTR installation is recorded in $prefix."
echo "Opening Quorvane on the demo installation in $demo (a Wine prefix of its own)."
WINEPREFIX="$demo" exec "$exe"
