#!/usr/bin/env bash
# The store's benchmark twice: as it comes, then with the program and its wineserver pinned to
# one CPU (Wine's round trips between CPUs dominate on these machines). It uses a prefix of its
# own, whose server it starts and stops, so that pinning that server touches no other program.
#   store_benchmark.sh [ITERATIONS]      (after a build; the prefix goes under the build folder)
set -euo pipefail
source "$(dirname "$0")/../../scripts/env.sh"
bin="$BUILD_DIR/bin"
export WINEPREFIX="$BUILD_DIR/store-benchmark-prefix"
bash "$ROOT/scripts/prefix.sh" "$WINEPREFIX" null
stop() { wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; }
trap stop EXIT
for pin in "" "taskset -c 0"; do
  stop
  $pin wineserver -p
  $pin wine cmd /c exit >/dev/null 2>&1 </dev/null || true  # helpers started with output thrown away
  echo "=== ${pin:-as it comes (no pinning)}"
  $pin wine "$bin/DuzorivuStoreBenchmark.exe" "$@" | tr -d '\r'
  echo
done
