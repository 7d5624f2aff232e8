#!/usr/bin/env bash
# Installs what is missing, builds the Windows program's benchmark and runs it under Wine,
# printing Markdown tables. Usage: bench-wine.sh [--runs N] [--work DIR] [--count-requests]
#
# The Windows build gives the programs it times (the program ended at its first paint, a
# bare window, the scan floor) and one that keeps Wine's desktop process running; the Linux
# build the driver that makes two Wine prefixes, generates the installations into one and
# starts each program through Wine, as a player starts it, its windows on a virtual X
# server. Takes a few minutes; the prefixes and installations (about 100 MB) go to a
# temporary directory and are removed again.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh g++-mingw-w64-x86-64 wine64 wine xvfb xauth

cmake --preset windows >/dev/null
cmake --build --preset windows --target quorvane_first_paint bare_window_first_paint common_controls_first_paint \
  quorvane_scan_floor desktop_session >&2
cmake --preset default >/dev/null
cmake --build --preset default --target quorvane_wine_bench >&2
exec xvfb-run -a -s "-screen 0 1280x1024x24" build/default/bench/wine/quorvane_wine_bench \
  --programs build/windows/bench/wine "$@"
