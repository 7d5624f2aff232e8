#!/usr/bin/env bash
# Builds the release twice, each time from a copy in a folder of its own
# (scripts/release.sh --working-tree), and fails unless both give the same artefacts byte for
# byte. Then checks what the builds must hold: SHA256SUMS matches, the zip's entries are in
# their order and dated by the commit, its texts end every line with CR LF, and the program's
# PE time stamp and the .deb's files carry the commit's time too.
# Usage: scripts/test-release.sh
set -euo pipefail
cd "$(dirname "$0")/.."
export TZ=UTC  # the times below are read and compared in UTC
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-release-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "release test: $*" >&2; exit 1; }

for n in 1 2; do
  scripts/release.sh --working-tree "$work/$n" >"$work/$n.log" 2>&1 || { cat "$work/$n.log" >&2; fail "build $n failed"; }
done
epoch=$(git log -1 --format=%ct)
version=$(sed -n 's/^project(Quorvane VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
expected="Quorvane-$version-win64.msi Quorvane-$version-win64.zip SHA256SUMS quorvane-$version.tar.gz quorvane_${version}_amd64.deb"
[ "$(cd "$work/1" && LC_ALL=C ls | xargs)" = "$expected" ] || fail "the release holds $(ls "$work/1" | xargs), not $expected"
differ=()
for f in $expected; do cmp -s "$work/1/$f" "$work/2/$f" || differ+=("$f"); done
[ ${#differ[@]} -eq 0 ] || fail "two builds of one commit differ in ${differ[*]}"
(cd "$work/1" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the artefacts"

/usr/bin/python3 - "$work/1/Quorvane-$version-win64.zip" "$epoch" <<'PY' || fail "the zip is not as it should be"
import calendar, sys, time, zipfile
path, epoch = sys.argv[1], int(sys.argv[2])
z = zipfile.ZipFile(path)
names = [i.filename for i in z.infolist()]
assert names == ["quorvane.exe", "README.txt", "LICENSE.txt"], names
# DOS times have two-second steps (zip rounds an odd second up) and no zone; the zip is
# written in UTC.
for i in z.infolist():
    stamp = calendar.timegm(i.date_time + (0, 0, 0))
    assert abs(stamp - epoch) <= 1, (i.filename, i.date_time, time.gmtime(epoch)[:6])
for name in ("README.txt", "LICENSE.txt"):
    text = z.read(name)
    lines = text.split(b"\n")
    assert lines[-1] == b"" and all(l.endswith(b"\r") for l in lines[:-1]), name + " has a line without CR LF"
    assert b"@VERSION@" not in text, name
PY

unzip -q -d "$work/zip" "$work/1/Quorvane-$version-win64.zip" quorvane.exe
stamp=$(x86_64-w64-mingw32-objdump -p "$work/zip/quorvane.exe" | sed -n 's/^Time\/Date[[:space:]]*//p')
[ "$(date -u -d "$stamp" +%s 2>/dev/null)" = "$epoch" ] || fail "the program's PE time stamp is $stamp, not the commit's"
# Every file and folder in the package is dated by the commit.
dates=$(dpkg-deb --fsys-tarfile "$work/1/quorvane_${version}_amd64.deb" | tar -t --full-time -v | awk '{ print $4 " " $5 }' | sort -u)
[ "$dates" = "$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S')" ] || fail "the package's files carry other dates: $dates"
echo "release: two builds in two folders gave the same $(echo "$expected" | wc -w) files"
