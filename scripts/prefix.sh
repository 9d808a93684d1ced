#!/usr/bin/env bash
# Makes a private 32-bit Wine prefix: prefix.sh DIR null|x11
# null: Wine's null graphics driver (tests, no X server); x11: for screenshots under Xvfb.
set -euo pipefail
source "$(dirname "$0")/env.sh"
dir="$1"; driver="$2"
# The stamp names the version of these settings: a prefix made by an older version is brought up to date.
stamp="$dir/.dovaroz-$driver-3"
[ -f "$stamp" ] && exit 0
mkdir -p "$dir"
export WINEPREFIX="$dir"
echo "prefix: making $dir ($driver)"
wineboot -i >/dev/null 2>&1 || true
wineserver -w
# Debian's Wine looks for its own fonts in the wrong place: without them caption buttons draw as letters.
mkdir -p "$dir/drive_c/windows/Fonts"
for f in /usr/share/wine/fonts/*; do ln -sf "$f" "$dir/drive_c/windows/Fonts/"; done
ln -sf /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$dir/drive_c/windows/Fonts/wqy-microhei.ttc"
reg="$dir/dovaroz.reg"
# regedit wants UTF-16 with a byte-order mark for the non-ASCII face name.
{
  printf 'Windows Registry Editor Version 5.00\r\n\r\n'
  printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]\r\n'
  # "Gothic" is the overlay sample's face; "Arial" is what Wine picks for a font with no face name.
  for face in "MS Shell Dlg" "MS Shell Dlg 2" "Microsoft Sans Serif" "Tahoma" "SimSun" "宋体" "Gothic" "Arial"; do
    printf '"%s"="WenQuanYi Micro Hei"\r\n' "$face"
  done
  # Font linking, as a Chinese Windows has it: faces without CJK glyphs borrow them.
  printf '\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]\r\n'
  # A font with no face name gets a font of the machine (DejaVu or Liberation here).
  for face in "Tahoma" "Arial" "Microsoft Sans Serif" "Segoe UI" "Courier New" "Times New Roman" \
              "DejaVu Sans" "DejaVu Serif" "Liberation Sans" "Liberation Serif"; do
    printf '"%s"=hex(7):' "$face"
    printf 'wqy-microhei.ttc,WenQuanYi Micro Hei' | iconv -f UTF-8 -t UTF-16LE | od -An -tx1 -v | tr -s ' \n' ',' | sed 's/^,//'
    printf '00,00,00,00\r\n'
  done
  printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\r\n"ShowCrashDialog"=dword:00000000\r\n'
  printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="N"\r\n"Decorated"="Y"\r\n'
  printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Drivers]\r\n"Graphics"="%s"\r\n' "$driver"
} | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } > "$reg"
wine regedit /S "$(winepath -w "$reg" 2>/dev/null)" >/dev/null 2>&1
wineserver -w
touch "$stamp"
