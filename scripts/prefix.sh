#!/usr/bin/env bash
# Makes a private 32-bit Wine prefix: prefix.sh DIR null|x11 [FROM]
# null: Wine's null graphics driver (tests, no X server); x11: for screenshots under Xvfb.
# FROM: a prefix made by this script with the same driver, whose server is not running; DIR becomes
# a copy of it, made again when FROM's settings or its Wine update change.
set -euo pipefail
source "$(dirname "$0")/env.sh"
dir="$1"; driver="$2"; from="${3:-}"
# The stamp names the version of these settings: a prefix made by an older version is brought up to date.
stamp_name=".dovaroz-$driver-3"
stamp="$dir/$stamp_name"
if [ -n "$from" ]; then
  [ -f "$from/$stamp_name" ] || { echo "prefix: $from is not a $driver prefix made by this script" >&2; exit 1; }
  # Current while it has the settings of FROM and the Wine update of FROM.
  if [ -f "$stamp" ] && cmp -s "$from/.update-timestamp" "$dir/.update-timestamp"; then exit 0; fi
  [ -d "$dir" ] && { WINEPREFIX="$dir" wineserver -k 2>/dev/null || true; }
  rm -rf "$dir"; mkdir -p "$dir"
  # Wine's own DLLs and assemblies are only ever read: hard links make the copy ~25 MB instead of
  # ~590 MB. The file "wineserver" names the folder of FROM's server (Debian's Wine): the copy gets
  # its own when its server first starts.
  big=(drive_c/windows/system32 drive_c/windows/winsxs)
  tar -C "$from" --exclude="./$stamp_name" --exclude=./wineserver --exclude=./.desktop-lock \
      "${big[@]/#/--exclude=./}" -cf - . | tar -C "$dir" -xf -
  for d in "${big[@]}"; do cp -a --link "$from/$d" "$dir/$d"; done
  touch "$stamp"
  exit 0
fi
if [ -f "$stamp" ]; then
  # After a Wine upgrade Wine brings a prefix up to date at its first start, rewriting its DLLs in
  # place, which copies share: that happens here, before anything is copied from it or started in it.
  # Wine's stamp is the time of its wine.inf, or "disable", with a CR LF.
  inf=/usr/share/wine/wine.inf
  updated="$(tr -d '\r\n' < "$dir/.update-timestamp" 2>/dev/null || true)"
  [ ! -f "$inf" ] || [ "$updated" = disable ] || [ "$updated" = "$(stat -c %Y "$inf")" ] && exit 0
  echo "prefix: bringing $dir up to date with $(wine --version)"
  WINEPREFIX="$dir" wineboot -u >/dev/null 2>&1 || true
  WINEPREFIX="$dir" wineserver -w
  exit 0
fi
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
