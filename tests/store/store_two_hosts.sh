#!/usr/bin/env bash
# Two workstations sharing one store folder: two Wine prefixes, each with its own wineserver (as
# two machines know nothing of each other's handles), save different keys into the same store at
# the same time. Nothing may be lost and no save refused: the lock file's byte-range lock and the
# atomic rename are all they share.
#   store_two_hosts.sh BIN_DIR WINE_RUN PREFIX_SCRIPT SECOND_PREFIX_DIR
set -uo pipefail
bin="$1"; wine_run="$2"; prefix_script="$3"; second="$4"
work="$(mktemp -d /tmp/duzorivu-hosts.XXXXXX)"
store="$work/settings.xml"
winstore="Z:${store//\//\\}"
failures=0
cleanup() {
  WINEPREFIX="$second" wineserver -k 2>/dev/null
  WINEPREFIX="$second" wineserver -w 2>/dev/null
  rm -rf "$second" "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The second machine: a prefix of its own, with its own server, gone again at the end.
rm -rf "$second"
if ! bash "$prefix_script" "$second" null >/dev/null; then
  echo "FAIL: cannot make the second prefix"; exit 1
fi
second_run() { WINEPREFIX="$second" wine "$@"; }
WINEPREFIX="$second" wineserver -p 2>/dev/null
second_run cmd /c exit >/dev/null 2>&1 </dev/null

keys=100  # two saves each
export DUZORIVU_STORE="$winstore"
"$wine_run" "$bin/DuzorivuStoreHelper.exe" save-keys A "$keys" >"$work/a.txt" 2>/dev/null </dev/null &
a=$!
second_run "$bin/DuzorivuStoreHelper.exe" save-keys B "$keys" >"$work/b.txt" 2>/dev/null </dev/null &
b=$!
wait "$a"; ra=$?
wait "$b"; rb=$?
[ "$ra" -eq 0 ] || fail "host A: exit $ra: $(tr -d '\r' <"$work/a.txt")"
[ "$rb" -eq 0 ] || fail "host B: exit $rb: $(tr -d '\r' <"$work/b.txt")"

# Each machine finds every key of both.
for host in first second; do
  if [ "$host" = first ]; then run="$wine_run"; else run=second_run; fi
  out="$("$run" "$bin/DuzorivuStoreHelper.exe" check-keys A "$keys" B "$keys" 2>/dev/null </dev/null | tr -d '\r')"
  [ "$out" = "all $((2 * keys)) keys" ] || fail "$host host reads: $out"
done
echo "$failures failure(s)"
[ "$failures" -eq 0 ]
