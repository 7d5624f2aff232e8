#!/usr/bin/env bash
# Fails unless the Windows program imports only DLLs that are part of Windows, so that it
# runs with nothing beside it. Usage: scripts/check-windows-imports.sh path/to/quorvane.exe
set -euo pipefail
system_dlls='^(advapi32|comctl32|comdlg32|gdi32|kernel32|msvcrt|user32)\.dll$'
imports=$(x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z')
[ -n "$imports" ] || { echo "$1: no import table found" >&2; exit 1; }
if unexpected=$(grep -Ev "$system_dlls" <<<"$imports"); then
  echo "$1 imports DLLs that are not part of Windows: $unexpected" >&2
  exit 1
fi
