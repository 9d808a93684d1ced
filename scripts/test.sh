#!/usr/bin/env bash
# The whole test suite: installs what is missing, makes the test prefix, builds, runs every test under Wine.
set -euo pipefail
source "$(dirname "$0")/env.sh"
bash "$ROOT/scripts/setup.sh"
# A build from nothing takes about 7 GiB (DCMTK, the test prefixes, the installer's trees); a disk
# that fills half-way fails in a compiler with a message that names no cause, so say it first.
free_kib="$(df -Pk "$ROOT" | awk 'NR == 2 { print $4 }')"
if [ "$free_kib" -lt $((4 * 1024 * 1024)) ]; then
  echo "tests: only $((free_kib / 1024)) MiB free on the disk of $ROOT; the build needs about 7 GiB" >&2
  exit 1
elif [ "$free_kib" -lt $((10 * 1024 * 1024)) ]; then
  echo "tests: warning: only $((free_kib / 1024)) MiB free on the disk of $ROOT; a build from nothing needs about 7 GiB" >&2
fi
bash "$ROOT/scripts/prefix.sh" "$TEST_PREFIX" null
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$BUILD_DIR"

# A test that drives windows, focus or the mouse needs a desktop to itself, and each wineserver has
# one: such tests run side by side on copies of the test prefix, each taking one that no other test
# holds (scripts/wine-run). Such a test spends most of its time waiting (timers, the double-click
# time, its server's answers), so there are four desktops per core; at
# most 16, past which the random-event run alone sets the time; fewer if memory is short (a busy
# desktop, its server, Wine's helpers and a test program, holds about 100 MB: counted as 300).
cores="$(nproc)"
desktops="${DOVAROZ_DESKTOPS:-$(awk -v cores="$cores" '/^MemAvailable:/ {
  n = 4 * cores; if (n > 16) n = 16; m = int($2 / 1024 / 300); if (n > m) n = m; if (n < 1) n = 1
  print n }' /proc/meminfo)}"
jobs=$((desktops > cores ? desktops : cores))
prefixes=("$TEST_PREFIX")
for ((i = 0; i < desktops; i++)); do
  prefixes+=("$(desktop_prefix "$i")")
  bash "$ROOT/scripts/prefix.sh" "$(desktop_prefix "$i")" null "$TEST_PREFIX"
done
# scripts/wine-run hands the desktops and the cores out to the tests: each test takes a free one.
export DOVAROZ_DESKTOPS_READY="$desktops" DOVAROZ_CORES="$cores"

# One persistent Wine session per prefix, all started side by side. The first Wine process of a
# session starts helpers that keep its output pipes open, so it runs with its output thrown away.
stop_sessions() {
  for p in "${prefixes[@]}"; do
    (export WINEPREFIX="$p"; wineserver -k 2>/dev/null; wineserver -w 2>/dev/null) &
  done
  wait
}
trap stop_sessions EXIT
start_session() {
  export WINEPREFIX="$1"
  wineserver -p 2>/dev/null || true  # already running is fine
  wine cmd /c exit >/dev/null 2>&1 </dev/null || true
  # In-process servers the tests create by class identifier, as an installer would register them.
  for server in "$BUILD_DIR/bin/EcgViewer.dll" "$BUILD_DIR/bin/Dovaroz.dll"; do
    if [ -f "$server" ]; then
      wine regsvr32 /s "$(winepath -w "$server")" >/dev/null 2>&1 </dev/null \
        || { echo "tests: registering $server in $1 failed" >&2; return 1; }
    fi
  done
}
pids=()
for p in "${prefixes[@]}"; do start_session "$p" & pids+=($!); done
for pid in "${pids[@]}"; do wait "$pid"; done
export WINEPREFIX="$TEST_PREFIX"
cd "$BUILD_DIR"
echo "tests: $desktops desktops, $jobs jobs on $cores cores"
ctest --output-on-failure -j "$jobs" "$@"
