#!/usr/bin/env bash
# Builds every artefact of a release of the checked-out commit into one folder:
#   quorvane_<version>_amd64.deb        the Debian package
#   Quorvane-<version>-win64.zip        quorvane.exe with README.txt and LICENSE.txt
#   Quorvane-<version>-win64.msi        the Windows installer
#   quorvane-<version>.tar.gz           the sources
#   SHA256SUMS                          the checksums of the four
# The build works on a copy of the committed files in a folder of its own, and dates
# everything by the commit (SOURCE_DATE_EPOCH), so the same commit gives the same bytes
# wherever it is built. It refuses a checkout with changes unless --working-tree is given,
# which builds the tracked files as they are now (for tests; not for a release).
# Usage: scripts/release.sh [--working-tree] [OUT_DIR]   (OUT_DIR: build/release)
# The builds run as many jobs as CMAKE_BUILD_PARALLEL_LEVEL says (Ninja's default otherwise).
set -euo pipefail
working_tree=no
if [ "${1:-}" = --working-tree ]; then
  working_tree=yes
  shift
fi
out=${1:-}
[ -z "$out" ] || out=$(realpath -m -- "$out")
cd "$(dirname "$0")/.."
out=${out:-$PWD/build/release}

if [ "$working_tree" = no ] && [ -n "$(git status --porcelain)" ]; then
  echo "The checkout has changes; a release is built from a clean checkout of a commit:" >&2
  git status --short >&2
  exit 1
fi
scripts/install-deps.sh dpkg-dev g++-mingw-w64-x86-64 googletest zip wixl python3-olefile

SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
version=$(sed -n 's/^project(Quorvane VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "no version in the top CMakeLists.txt" >&2; exit 1; }

mkdir -p "$out"
rm -f "$out"/quorvane_*.deb "$out"/Quorvane-*-win64.zip "$out"/Quorvane-*-win64.msi "$out"/quorvane-*.tar.gz \
  "$out/SHA256SUMS"
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-release.XXXXXX")
trap 'rm -rf "$work"' EXIT
src=$work/quorvane-$version

# The files git knows (with --working-tree also those it would take in), each dated by the
# commit and with the modes git keeps, so neither the checkout's times nor its umask reach
# the artefacts.
mkdir "$src"
git ls-files -z --cached --others --exclude-standard |
  xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |  # not those deleted
  tar --null -T - -cf - | tar -xf - -C "$src"
chmod -R u=rwX,go=rX "$src"
find "$src" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

echo "== sources =="
tar --sort=name --format=gnu --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
  -C "$work" -cf - "quorvane-$version" | gzip -9n >"$out/quorvane-$version.tar.gz"

echo "== .deb =="
# Only the program and what is installed with it: no tests, no benchmark.
(
  cd "$src"
  cmake --preset default -DQUORVANE_BUILD_TESTS=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
  cmake --build --preset default --target quorvane compressed_docs
  cd build/default
  cpack -G DEB >/dev/null
)
cp "$src"/build/default/package/quorvane_*_amd64.deb "$out/"

echo "== Windows =="
(cd "$src" && scripts/package-windows.sh "$out")

(cd "$out" && LC_ALL=C sha256sum -- quorvane_*.deb Quorvane-*-win64.zip Quorvane-*-win64.msi quorvane-*.tar.gz \
  >SHA256SUMS)
what="commit $(git rev-parse --short HEAD)"
[ "$working_tree" = no ] || what="the working tree at $what"
echo "Release $version of $what in $out:"
sed 's/^/  /' "$out/SHA256SUMS"
