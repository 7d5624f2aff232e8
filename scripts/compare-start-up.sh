#!/usr/bin/env bash
# Start-up of the program at two commits, whole processes, in interleaved rounds: what a
# change did to it, on a machine whose speed moves while it is measured. Each round runs
# both programs once, every other round in the other order; the medians and the median of
# the rounds' ratios are printed. Asserts nothing.
#
# Usage: compare-start-up.sh BEFORE AFTER PREFIX [ROUNDS] [CPUS]
#   BEFORE, AFTER  commits (anything git names); each is built in a worktree of its own
#                  under build/compare/ with the default preset (quorvane_first_paint),
#                  kept for the next run (git worktree remove them when done)
#   PREFIX         a Wine prefix with an installation (absolute), e.g. one that
#                  build/default/tools/make_installation --out DIR made
#   ROUNDS         21 by default
#   CPUS           a taskset list (such as 0,1) to run on those CPUs only
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 3 ] || { sed -n '2,15p' "$0" >&2; exit 2; }
before=$(git rev-parse --short "$1") after=$(git rev-parse --short "$2") prefix=$3 rounds=${4:-21} cpus=${5:-}
[[ $prefix = /* ]] || { echo "the prefix must be an absolute path" >&2; exit 2; }

build() {  # commit -> the path of its quorvane_first_paint
  local tree
  tree=build/compare/$1
  [ -d "$tree" ] || git worktree add --detach "$tree" "$1" >&2
  (cd "$tree" && cmake --preset default >/dev/null && cmake --build --preset default --target quorvane_first_paint >&2)
  echo "$PWD/$tree/build/default/bench/quorvane_first_paint"
}
programs=("$(build "$before")" "$(build "$after")")

run() {  # program -> milliseconds, exec to exit (the watcher ends it at its first paint)
  local start end
  start=$(date +%s%N)
  WINEPREFIX=$prefix QT_QPA_PLATFORM=offscreen ${cpus:+taskset -c "$cpus"} "$1" >/dev/null 2>&1 3>/dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}

times=()
for ((r = 0; r < rounds; ++r)); do
  if ((r % 2 == 0)); then
    a=$(run "${programs[0]}") b=$(run "${programs[1]}")
  else
    b=$(run "${programs[1]}") a=$(run "${programs[0]}")
  fi
  times+=("$a $b")
done

printf '%s\n' "${times[@]}" | awk -v before="$before" -v after="$after" '
  function median(v, n,   i, j, t) {
    for (i = 2; i <= n; ++i) for (j = i; j > 1 && v[j - 1] > v[j]; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  { a[NR] = $1; b[NR] = $2; r[NR] = $2 / $1; faster += $2 < $1 }
  END {
    printf "%s: %.1f ms\n%s: %.1f ms\n", before, median(a, NR) / 1000, after, median(b, NR) / 1000
    printf "%s / %s: %.2f (median of %d rounds), faster in %d of them\n", after, before, median(r, NR), NR, faster
  }'
