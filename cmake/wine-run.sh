#!/usr/bin/env bash
# Runs a Windows program under Wine in $WINEPREFIX (scripts/test-windows.sh makes a fresh one),
# without a display, and hands back its exit status. Its text output reaches the caller with
# plain LF line ends, as CTest's test discovery expects.
set -uo pipefail
wine=""
for candidate in /usr/lib/wine/wine64 "$(command -v wine64 || true)" "$(command -v wine || true)"; do
  if [ -n "$candidate" ] && [ -x "$candidate" ]; then wine=$candidate; break; fi
done
if [ -z "$wine" ]; then
  echo "wine-run.sh: no Wine found (install wine64 and wine)" >&2
  exit 127
fi
export DISPLAY= WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
"$wine" "$@" | tr -d '\r'
