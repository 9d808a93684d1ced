#!/usr/bin/env bash
# The main job: the demo host opening the settings dialog, with its DICOM viewer showing Debian's
# pydicom sample images (CT_small.dcm, MR_small.dcm), a colour ultrasound cine and a CR the build
# makes (us-cine.dcm, cr-chest.dcm), and its ECG window. Installs what is missing,
# builds, makes the screenshot prefix. With a display the host window opens with the viewer on
# CT_small.dcm (or on the files given: demo.sh FILE...); without one it runs under Xvfb and writes
# PNG screenshots to out/screenshots (or $DOVAROZ_SCREENSHOTS), the dialog's also at 96, 120, 144
# and 192 DPI and with the system's high-contrast mode on.
set -euo pipefail
source "$(dirname "$0")/env.sh"
bash "$ROOT/scripts/setup.sh"
bash "$ROOT/scripts/prefix.sh" "$SHOT_PREFIX" x11
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$BUILD_DIR" --target DemoHost viewer_display_data
export WINEPREFIX="$SHOT_PREFIX"
shots="${DOVAROZ_SCREENSHOTS:-$OUT/screenshots}"
mkdir -p "$shots"
# Unix paths as Wine sees them on drive Z:, without starting Wine outside the display.
winpath() { local p; p="$(realpath -m "$1")"; echo "Z:${p//\//\\}"; }
dll="$(winpath "$BUILD_DIR/bin")\\EcgViewer.dll"
run="wine regsvr32 /s '$dll' >/dev/null 2>&1 </dev/null; cd '$BUILD_DIR/bin' && wine DemoHost.exe"
samples="$(dpkg -L python3-pydicom | grep -m1 '/test_files/CT_small.dcm$' | xargs dirname)"
opens=""
if [ $# -gt 0 ] && [ "$1" != "--screenshots" ]; then
  for f in "$@"; do opens="$opens --open '$(winpath "$f")'"; done
else
  made="$BUILD_DIR/bin/viewer-data"
  opens="--open '$(winpath "$samples/CT_small.dcm")' --open '$(winpath "$samples/MR_small.dcm")'"
  opens="$opens --open '$(winpath "$made/us-cine.dcm")' --open '$(winpath "$made/cr-chest.dcm")'"
fi
if [ -n "${DISPLAY:-}" ] && [ "${1:-}" != "--screenshots" ]; then
  [ $# -gt 0 ] || opens="--open '$(winpath "$samples/CT_small.dcm")'"
  bash -c "$run $opens"
else
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "$run --screenshots '$(winpath "$shots")' $opens; rc=\$?; wineserver -k; exit \$rc"
  # Both tabs from another screenshot prefix, on a screen of the given size:
  # dialog-image-tab-NAME.png, dialog-ecg-tab-NAME.png.
  shoot_tabs() {
    local prefix="$1" name="$2" screen="$3" each="$shots/tabs-$2"
    rm -rf "$each"; mkdir -p "$each"
    WINEPREFIX="$(realpath "$prefix")" xvfb-run -a -s "-screen 0 ${screen}x24" \
      bash -c "$run --screenshots '$(winpath "$each")'; rc=\$?; wineserver -k; exit \$rc"
    for tab in image ecg; do mv "$each/dialog-$tab-tab.png" "$shots/dialog-$tab-tab-$name.png"; done
    rm -rf "$each"
  }
  # Both tabs at each screen DPI, each in a screenshot prefix of that DPI, on a screen large enough
  # for the dialog at 192 DPI.
  for dpi in 96 120 144 192; do
    bash "$ROOT/scripts/dpi-prefix.sh" "$OUT/prefix-shot-$dpi" x11 "$dpi"
    shoot_tabs "$OUT/prefix-shot-$dpi" "$dpi" 2200x1700
  done
  # Both tabs with the system's high-contrast mode on, as a user of Wine turns it on (scheme
  # "High Contrast Black"): a 96 DPI prefix of its own (scripts/contrast-prefix.sh).
  bash "$ROOT/scripts/contrast-prefix.sh" "$OUT/prefix-shot-contrast" x11
  shoot_tabs "$OUT/prefix-shot-contrast" high-contrast 1280x1024
  echo "screenshots written to $shots:"
  ls -1 "$shots"
fi
