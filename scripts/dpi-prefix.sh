#!/usr/bin/env bash
# Makes a private prefix whose screen has a given DPI: dpi-prefix.sh DIR null|x11 DPI
# The prefix as prefix.sh makes it, with LogPixels written before any program of a new session
# runs (fonts and dialog units take it from there). Leaves no Wine session running.
set -euo pipefail
source "$(dirname "$0")/env.sh"
dir="$1"; driver="$2"; dpi="$3"
bash "$ROOT/scripts/prefix.sh" "$dir" "$driver" >/dev/null
stamp="$dir/.dovaroz-dpi-$dpi"
[ -f "$stamp" ] && exit 0
export WINEPREFIX="$(realpath "$dir")"
hex="$(printf '%08x' "$dpi")"
{
  printf 'Windows Registry Editor Version 5.00\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"LogPixels"=dword:%s\r\n\r\n' "$hex"
  printf '[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts]\r\n'
  printf '"LogPixels"=dword:%s\r\n' "$hex"
} > "$WINEPREFIX/dpi.reg"
import_registry "$WINEPREFIX/dpi.reg"
rm -f "$dir"/.dovaroz-dpi-*
touch "$stamp"
