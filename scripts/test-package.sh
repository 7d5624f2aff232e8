#!/usr/bin/env bash
# Builds the .deb from the default preset's build (build/default, made first), checks it with
# lintian at its most pedantic, installs it on this machine, starts the installed quorvane
# offscreen on a generated installation, compares its console trace with the build tree's
# program and removes the package again.
# Needs root, or sudo. A quorvane package installed before is left alone: the test stops.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh dpkg-dev lintian
build=build/default
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

# Outputs are matched whole: under pipefail, `producer | grep -q` fails when grep stops early.
if [[ $(dpkg-query -W -f='${Status}' quorvane 2>/dev/null) == *"install ok installed"* ]]; then
  echo "A quorvane package is already installed; remove it (apt-get remove quorvane) to run this test." >&2
  exit 1
fi

work=$(mktemp -d)
installed=no
# Quiet unless it fails: then the command's own output says why.
quietly() { "$@" >"$work/step.log" 2>&1 || { cat "$work/step.log" >&2; return 1; }; }
cleanup() {
  if [ "$installed" = yes ]; then
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq -o DPkg::Lock::Timeout=120 quorvane >/dev/null 2>&1
  fi
  rm -rf "$work"
}
trap cleanup EXIT

rm -rf "$build/package"
(cd "$build" && quietly cpack -G DEB)
deb=$(echo "$PWD/$build"/package/quorvane_*_amd64.deb)
[ -f "$deb" ] || { echo "cpack made no package" >&2; exit 1; }
[[ $(dpkg-deb -f "$deb" Depends) == *libqt6widgets6* ]] || { echo "the package's dependencies were not computed" >&2; exit 1; }
[ "$(dpkg-deb -f "$deb" Section)" = utils ] || { echo "the package is not in section utils" >&2; exit 1; }
# Every tag counts, down to the pedantic ones; lintian warns that it runs as root.
lintian --pedantic --display-experimental --fail-on error,warning,info,pedantic,experimental "$deb" \
  >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log" >&2; echo "lintian found the above in the package" >&2; exit 1; }

"$build/tools/make_installation" --out "$work/prefix" >/dev/null
quietly "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  -o DPkg::Lock::Timeout=120 "$deb"
installed=yes

fail() { echo "package test: $*" >&2; exit 1; }
for f in /usr/bin/quorvane /usr/share/applications/org.quorvane.Quorvane.desktop \
  /usr/share/metainfo/org.quorvane.Quorvane.metainfo.xml \
  /usr/share/icons/hicolor/scalable/apps/org.quorvane.Quorvane.svg \
  /usr/share/icons/hicolor/48x48/apps/org.quorvane.Quorvane.png /usr/share/doc/quorvane/copyright \
  /usr/share/doc/quorvane/changelog.gz /usr/share/man/man1/quorvane.1.gz; do
  [ -f "$f" ] || fail "$f was not installed"
done
[[ $(readelf -S /usr/bin/quorvane) == *.symtab* ]] && fail "the installed program is not stripped"

# The window runs until it is closed; its console trace is flushed at the end of start-up.
# So each program runs until its output has been there and unchanged for a second, and is
# then ended.
trace() {
  local program=$1 out=$2 size=-1 still=0
  WINEPREFIX="$work/prefix" HOME="$work" QT_QPA_PLATFORM=offscreen "$program" >"$out" 2>"$out.err" &
  local pid=$!
  for _ in $(seq 300); do
    sleep 0.1
    kill -0 "$pid" 2>/dev/null || fail "$program ended by itself: $(cat "$out.err")"
    local now
    now=$(stat -c %s "$out")
    if [ "$now" -gt 0 ] && [ "$now" -eq "$size" ]; then
      still=$((still + 1))
      [ "$still" -ge 10 ] && break
    else
      still=0
    fi
    size=$now
  done
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  [ "$still" -ge 10 ] || fail "$program wrote no settled console trace in 30 seconds"
}
trace /usr/bin/quorvane "$work/installed.txt"
trace "$PWD/$build/src/quorvane" "$work/built.txt"
cmp -s "$work/installed.txt" "$work/built.txt" ||
  fail "the installed program's console trace differs from the build's: $(diff "$work/built.txt" "$work/installed.txt" | head -n 5)"
grep -qF "GTR installation \"C:\\Games\\GTR\" recorded in $work/prefix/system.reg" "$work/installed.txt.err" ||
  fail "the installed program did not report the installation: $(cat "$work/installed.txt.err")"

quietly "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq -o DPkg::Lock::Timeout=120 quorvane
installed=no
[ ! -e /usr/bin/quorvane ] || fail "removing the package left /usr/bin/quorvane"
echo "package $(basename "$deb"): installed, started offscreen with the build's console trace ($(wc -l <"$work/built.txt") lines), removed"
