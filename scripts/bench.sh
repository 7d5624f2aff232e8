#!/usr/bin/env bash
# Installs what is missing, builds the benchmark and runs it, printing Markdown tables.
# Usage: bench.sh [--runs N] [--work DIR]
#
# The window is measured on Qt's offscreen platform and also on a virtual X server
# (installing xvfb and xauth for it), where connecting and mapping a window are part of
# every program's start. Takes a few minutes; the installations it generates (about 250 MB
# at most) go to a temporary directory and are removed again.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh xvfb xauth

cmake --preset default >/dev/null
cmake --build --preset default --target quorvane_bench >&2
exec xvfb-run -a -s "-screen 0 1280x1024x24" build/default/bench/quorvane_bench "$@"
