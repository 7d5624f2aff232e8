#!/usr/bin/env bash
# Installs the Debian packages the build needs that this machine lacks, and nothing else.
# On a system without apt-get nothing is installed: when all is there it carries on, and
# when something is missing it names it (by its Debian name) and fails.
# Usage: install-deps.sh [extra-package ...]
set -euo pipefail

packages=(cmake ninja-build g++ libgtest-dev qt6-base-dev fonts-liberation "$@")

# Under pipefail, `producer | grep -q` fails at random: grep stops at the first match and
# the producer dies of SIGPIPE when it writes more. Match against the whole output instead.
has() { [[ $1 == *"$2"* ]]; }

# Without a Debian package database: whether what the package brings is there.
provided() {
  local any
  case "$1" in
    cmake | xauth | wine) command -v "$1" ;;
    ninja-build) command -v ninja ;;
    g++) command -v g++ ;;
    clang) command -v clang++ ;;
    libclang-rt-dev) [ -d "$(clang++ --print-runtime-dir 2>/dev/null)" ] ;;
    libgtest-dev) for any in /usr/include /usr/local/include; do [ -f "$any/gtest/gtest.h" ] && return 0; done; return 1 ;;
    googletest) [ -f /usr/src/googletest/CMakeLists.txt ] ;;
    qt6-base-dev) command -v qmake6 || command -v qmake-qt6 || ls /usr/lib*/cmake/Qt6Widgets /usr/lib/*/cmake/Qt6Widgets ;;
    fonts-liberation) has "$(fc-list : family 2>/dev/null)" "Liberation Sans" ;;
    xvfb) command -v Xvfb ;;
    x11-utils) command -v xwininfo ;;
    xdotool) command -v xdotool ;;
    imagemagick) command -v convert || command -v magick ;;
    g++-mingw-w64-x86-64) command -v x86_64-w64-mingw32-g++ ;;
    wine64) command -v wine64 || command -v wine ;;
    desktop-file-utils) command -v desktop-file-validate ;;
    appstream) command -v appstreamcli ;;
    dpkg-dev) command -v dpkg-shlibdeps ;;
    librsvg2-bin) command -v rsvg-convert ;;
    zip | unzip | wixl | lintian) command -v "$1" ;;
    msitools) command -v msiinfo ;;
    man-db) command -v man ;;
    python3-olefile) /usr/bin/python3 -c 'import olefile' ;;
    *) return 1 ;;  # nothing known to look for: counted as missing
  esac
}

missing=()
for p in "${packages[@]}"; do
  if command -v dpkg-query >/dev/null; then
    has "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" "install ok installed" || missing+=("$p")
  else
    provided "$p" >/dev/null 2>&1 || missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if ! command -v apt-get >/dev/null; then
  echo "Missing: ${missing[*]} (Debian package names). There is no apt-get here to install them:" >&2
  echo "install them, or your system's packages that provide the same, and run this again." >&2
  exit 1
fi
echo "Installing missing packages: ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
