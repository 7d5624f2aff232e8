#!/usr/bin/env bash
# Builds and runs the whole test suite twice: a normal build, then one under
# AddressSanitizer and UndefinedBehaviorSanitizer; then builds the .deb, checks it with
# lintian, installs it, starts it and removes it again (scripts/test-package.sh); then runs
# each fuzz target briefly ($QUORVANE_FUZZ_SECONDS each, 20 by default; 0 skips them); then
# the core built for Windows, its tests run under Wine, and the installer installed, started
# and uninstalled there; last the whole release built twice, in two folders, and compared
# (scripts/test-release.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
# The desktop files' checks, the manual page's, the .deb and its check.
scripts/install-deps.sh desktop-file-utils appstream dpkg-dev man-db lintian

for preset in default sanitize; do
  echo "== $preset =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done

echo "== package =="
scripts/test-package.sh

seconds=${QUORVANE_FUZZ_SECONDS:-20}
if [ "$seconds" -gt 0 ]; then
  echo "== fuzz =="
  scripts/fuzz.sh "$seconds"
fi

scripts/test-windows.sh

echo "== release =="
scripts/test-release.sh
