#!/usr/bin/env bash
# Many processes on one installation at once, each adding to one counter file under the
# installation's lock (lock_counter.cpp): the count must come out whole. With a Wine loader
# and the Windows build of the program, half of them are Windows processes under Wine, in
# the prefix that scripts/test-windows.sh made (WINEPREFIX, server running).
# Usage: run.sh LINUX_LOCK_COUNTER [WINE WINDOWS_LOCK_COUNTER_EXE]
set -euo pipefail
linux=$(realpath "$1")
wine=${2:-}
windows=${3:+$(realpath "$3")}  # Wine is started in the prefix: no relative paths
perSide=10
increments=15
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-lock.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "cross-lock: $*" >&2; exit 1; }
windowsPath() { printf 'Z:%s' "${1//\//\\}"; }

mkdir -p "$work/GameData" "$work/ready"
echo 0 >"$work/counter"
start() {  # SIDE INDEX
  if [ "$1" = linux ]; then
    "$linux" "$work/GameData" "$work/counter" "$increments" "$work/ready/linux-$2" "$work/go" &
  else
    (cd "$WINEPREFIX" && "$wine" "$windows" "$(windowsPath "$work/GameData")" "$(windowsPath "$work/counter")" \
      "$increments" "$(windowsPath "$work/ready/windows-$2")" "$(windowsPath "$work/go")") &
  fi
  pids+=($!)
}
sides=(linux)
[ -n "$wine" ] && sides+=(windows)
for i in $(seq "$perSide"); do
  for side in "${sides[@]}"; do start "$side" "$i"; done
done
total=$((${#pids[@]} * increments))

# All of them running before any takes the lock: Wine starts far slower than Linux.
running() { for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null || return 1; done; }
for _ in $(seq 600); do
  [ "$(find "$work/ready" -type f | wc -l)" -eq "${#pids[@]}" ] && break
  running || fail "a process ended before the start"
  sleep 0.1
done
[ "$(find "$work/ready" -type f | wc -l)" -eq "${#pids[@]}" ] || fail "not every process started"
touch "$work/go"

failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=$((failed + 1)); done
pids=()
[ "$failed" -eq 0 ] || fail "$failed of ${#sides[@]}x$perSide processes failed"
count=$(tr -d '\r\n' <"$work/counter")
[ "$count" = "$total" ] ||
  fail "the counter is $count, not $total: two processes (${sides[*]}) held the installation's lock at once"
echo "cross-lock: ${#sides[@]}x$perSide processes (${sides[*]}) added $total, one at a time"
