#!/usr/bin/env bash
# The whole test suite: installs what is missing, makes the test prefix, builds, runs every test under Wine.
set -euo pipefail
source "$(dirname "$0")/env.sh"
bash "$ROOT/scripts/setup.sh"
bash "$ROOT/scripts/prefix.sh" "$TEST_PREFIX" null
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$BUILD_DIR"
export WINEPREFIX="$TEST_PREFIX"
# One persistent Wine session for all tests. The first Wine process starts helpers that keep its
# output pipes open, so it runs with its output thrown away.
wineserver -p 2>/dev/null || true  # already running is fine
wine cmd /c exit >/dev/null 2>&1 </dev/null || true
trap 'wineserver -k 2>/dev/null || true' EXIT
# In-process servers the tests create by class identifier, as an installer would register them.
for server in "$BUILD_DIR/bin/EcgViewer.dll"; do
  [ -f "$server" ] && wine regsvr32 /s "$(winepath -w "$server")" >/dev/null 2>&1 </dev/null
done
cd "$BUILD_DIR"
ctest --output-on-failure -j "$(nproc)" "$@"
