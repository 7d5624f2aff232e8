#!/usr/bin/env bash
# quorvane --version and --help print and exit 0 without a display (no Qt platform can
# start here), and an option among ignored arguments still counts.
# Usage: command_line_test.sh <quorvane> <version>
set -euo pipefail
program=$1
version=$2
run() { env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" "$@"; }

out=$(run --version)
[ "$out" = "Quorvane $version" ] || { echo "--version printed: $out"; exit 1; }
out=$(run ignored --help)
[[ $out == "Usage: quorvane [--version | --help]"* ]] || { echo "--help printed: $out"; exit 1; }
[[ $out == *"  --version  print the version and exit"* ]] || { echo "--help names no --version: $out"; exit 1; }
