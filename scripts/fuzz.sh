#!/usr/bin/env bash
# Runs every fuzz target for a bounded time over a copy of its committed seeds.
# Usage: scripts/fuzz.sh [seconds-per-target]   (default 30). Fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
scripts/install-deps.sh clang libclang-rt-dev
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in build/fuzz/fuzz/*_fuzz; do
  name=$(basename "$target" _fuzz)
  mkdir -p "$work/$name"
  cp fuzz/corpus/"$name"/* "$work/$name"/ 2>/dev/null || true
  echo "== fuzzing $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/" "$work/$name" 2>"$work/$name.log" || {
    tail -n 40 "$work/$name.log"
    echo "fuzz target $name found a problem" >&2
    exit 1
  }
  grep -E '^stat::number_of_executed_units|^#[0-9]+ +DONE' "$work/$name.log" | tail -n 2
done
