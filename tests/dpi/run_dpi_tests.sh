#!/usr/bin/env bash
# run_dpi_tests.sh SOURCE_DIR BUILD_DIR PROGRAM POSITIONS
# The dialog's layout at each screen DPI: a null-driver prefix of its own per DPI (dpi-prefix.sh),
# the ECG control registered there, and the test program run in it. Extra arguments after POSITIONS go to the program (a --gtest_filter, say).
set -euo pipefail
src="$(realpath "$1")"; build="$(realpath "$2")"; program="$3"; positions="$4"; shift 4
source "$src/scripts/env.sh"
work="$build/dpi-test"
mkdir -p "$work"
winpath() { local p; p="$(realpath -m "$1")"; echo "Z:${p//\//\\}"; }
failed=""
for dpi in 96 120 144 192; do
  export WINEPREFIX="$work/prefix-$dpi"
  bash "$src/scripts/dpi-prefix.sh" "$WINEPREFIX" null "$dpi"
  # A fresh session, so that the DPI is read from the registry just written.
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  wineserver -p 2>/dev/null || true
  wine cmd /c exit >/dev/null 2>&1 </dev/null || true
  wine regsvr32 /s "$(winpath "$build/bin/EcgViewer.dll")" >/dev/null 2>&1 </dev/null || true
  echo "== $dpi DPI"
  (cd "$build/bin" && DOVAROZ_DPI="$dpi" DOVAROZ_POSITIONS="$(winpath "$positions")" \
     wine "$(winpath "$program")" "$@" </dev/null) || failed="$failed $dpi"
  wineserver -k 2>/dev/null || true
done
[ -z "$failed" ] || { echo "FAILED at DPI:$failed"; exit 1; }
echo "the layout holds at 96, 120, 144 and 192 DPI"
