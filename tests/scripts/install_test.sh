#!/usr/bin/env bash
# A packager's `cmake --install` puts the program, its manual page, the copyright file and
# the changelog where the system looks for them, and man reads the page without a warning.
# Usage: install_test.sh <build folder>
set -euo pipefail
build=$1
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
cmake --install "$build" --prefix "$dest/usr" >/dev/null
for f in bin/quorvane share/man/man1/quorvane.1.gz share/doc/quorvane/copyright share/doc/quorvane/changelog.gz \
  share/applications/org.quorvane.Quorvane.desktop share/metainfo/org.quorvane.Quorvane.metainfo.xml; do
  [ -f "$dest/usr/$f" ] || { echo "cmake --install did not install $f"; exit 1; }
done
page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$dest/usr/share/man/man1/quorvane.1.gz" 2>"$dest/warnings")
[ ! -s "$dest/warnings" ] || { echo "man warns about quorvane(1):"; cat "$dest/warnings"; exit 1; }
[[ $page == *"XDG_STATE_HOME"* ]] || { echo "the installed manual page does not name the journal's folder"; exit 1; }
