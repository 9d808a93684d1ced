#!/usr/bin/env bash
# run_contrast_tests.sh SOURCE_DIR BUILD_DIR PROGRAM [ARGS...]
# The program in a null-driver prefix of its own with the high-contrast mode on (contrast-prefix.sh,
# the yellow scheme: no text edge there is a neutral grey, as every grey of the dark look is),
# the ECG control registered there, in a fresh session that reads the mode and the colours.
set -euo pipefail
src="$(realpath "$1")"; build="$(realpath "$2")"; program="$3"; shift 3
source "$src/scripts/env.sh"
export WINEPREFIX="$build/contrast-test/prefix"
mkdir -p "$build/contrast-test"
bash "$src/scripts/contrast-prefix.sh" "$WINEPREFIX" null yellow
winpath() { local p; p="$(realpath -m "$1")"; echo "Z:${p//\//\\}"; }
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
wineserver -p 2>/dev/null || true
trap 'wineserver -k 2>/dev/null || true' EXIT
wine cmd /c exit >/dev/null 2>&1 </dev/null || true
wine regsvr32 /s "$(winpath "$build/bin/EcgViewer.dll")" >/dev/null 2>&1 </dev/null || true
cd "$build/bin" && wine "$(winpath "$program")" "$@" </dev/null
