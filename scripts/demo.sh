#!/usr/bin/env bash
# The main job: the demo host opening the settings dialog. Installs what is missing, builds, makes
# the screenshot prefix. With a display the host window opens; without one it runs under Xvfb and
# writes PNG screenshots to out/screenshots (or $DOVAROZ_SCREENSHOTS).
set -euo pipefail
source "$(dirname "$0")/env.sh"
bash "$ROOT/scripts/setup.sh"
bash "$ROOT/scripts/prefix.sh" "$SHOT_PREFIX" x11
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$BUILD_DIR" --target DemoHost
export WINEPREFIX="$SHOT_PREFIX"
shots="${DOVAROZ_SCREENSHOTS:-$OUT/screenshots}"
mkdir -p "$shots"
# Unix paths as Wine sees them on drive Z:, without starting Wine outside the display.
winpath() { local p; p="$(cd "$1" 2>/dev/null && pwd || echo "$1")"; echo "Z:${p//\//\\}"; }
dll="$(winpath "$BUILD_DIR/bin")\\EcgViewer.dll"
run="wine regsvr32 /s '$dll' >/dev/null 2>&1 </dev/null; cd '$BUILD_DIR/bin' && wine DemoHost.exe"
if [ -n "${DISPLAY:-}" ] && [ "${1:-}" != "--screenshots" ]; then
  bash -c "$run"
else
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "$run --screenshots '$(winpath "$shots")'; rc=\$?; wineserver -k; exit \$rc"
  echo "screenshots written to $shots:"
  ls -1 "$shots"
fi
