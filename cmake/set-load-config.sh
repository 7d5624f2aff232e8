#!/usr/bin/env bash
# Points a 64-bit Windows program's load configuration entry at its _load_config_used
# structure (src/win32/load_config.cpp), which GNU ld up to 2.40 links in but leaves the
# entry empty, so the loader would never read it. Usage: set-load-config.sh EXE NM
set -euo pipefail
exe=$1
nm=$2
fail() { echo "set-load-config.sh: $exe: $*" >&2; exit 1; }

address=$("$nm" "$exe" | awk '$3 == "_load_config_used" { print $1 }')
[ -n "$address" ] || fail "no _load_config_used symbol"
u16() { od -An -tu2 -j"$1" -N2 "$exe" | tr -d ' '; }
u32() { od -An -tu4 -j"$1" -N4 "$exe" | tr -d ' '; }
u64() { od -An -tu8 -j"$1" -N8 "$exe" | tr -d ' '; }

header=$(u32 60)
optional=$((header + 24))
[ "$(u16 "$optional")" = 523 ] || fail "not a PE32+ image"
rva=$((0x$address - $(u64 $((optional + 24)))))

# The structure's own first field is its size; a zero there means it was not in the image
# as written.
sections=$(u16 $((header + 6)))
table=$((optional + $(u16 $((header + 20)))))
size=0
for ((i = 0; i < sections; i++)); do
  entry=$((table + 40 * i))
  start=$(u32 $((entry + 12)))
  if ((rva >= start && rva < start + $(u32 $((entry + 8))))); then
    size=$(u32 $(($(u32 $((entry + 20))) + rva - start)))
  fi
done
((size > 0)) || fail "_load_config_used has no size in the image"

le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }
# Data directory entry 10, after the optional header's 112 bytes of fields.
printf "$(le32 "$rva")$(le32 "$size")" | dd of="$exe" bs=1 seek=$((optional + 112 + 10 * 8)) conv=notrunc status=none
