#!/usr/bin/env bash
# install-deps.sh on a system without apt-get (nor dpkg): carries on when all the build
# needs is there; names what is missing and fails when something is not.
# Usage: install_deps_test.sh <path of install-deps.sh>
set -euo pipefail
script=$1
bin=$(mktemp -d)
trap 'rm -rf "$bin"' EXIT
ln -s /usr/bin/* "$bin"/
ln -sf /usr/local/bin/* "$bin"/ 2>/dev/null || true
rm -f "$bin"/apt-get "$bin"/apt "$bin"/dpkg "$bin"/dpkg-query
# A machine with many fonts: the one looked for comes first and far more than a pipe holds
# follows, so a reader that stops at the first match kills fc-list with SIGPIPE.
rm -f "$bin"/fc-list
cat >"$bin"/fc-list <<'FONTS'
#!/bin/bash
echo "Liberation Sans"
for ((i = 0; i < 20000; i++)); do echo "Font Family Number $i"; done
FONTS
chmod +x "$bin"/fc-list

PATH=$bin bash "$script" >"$bin/out" 2>&1 || { echo "failed with all installed:"; cat "$bin/out"; exit 1; }

if PATH=$bin bash "$script" no-such-package >"$bin/out" 2>&1; then
  echo "succeeded although no-such-package is missing"
  exit 1
fi
grep -q "Missing: no-such-package" "$bin/out" || { echo "did not name what is missing:"; cat "$bin/out"; exit 1; }
