# Sourced by the other scripts: where things live. Each may be overridden from outside.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT="${DOVAROZ_OUT:-$ROOT/out}"
BUILD_DIR="${DOVAROZ_BUILD_DIR:-$OUT/build}"
TEST_PREFIX="${DOVAROZ_TEST_PREFIX:-$OUT/prefix-test}"
SHOT_PREFIX="${DOVAROZ_SHOT_PREFIX:-$OUT/prefix-shot}"
export WINEARCH=win32
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG="${WINEDEBUG:--all,err+module}"
# A test that drives windows, focus or the mouse runs on a desktop of its own: desktop N is the
# copy $TEST_PREFIX-N of the test prefix, with its own wineserver.
desktop_prefix() { echo "$TEST_PREFIX-$1"; }
# Imports a registry file into $WINEPREFIX between sessions, so that the next session starts with it.
import_registry() {
  wineserver -k 2>/dev/null || true
  wine regedit /S "$(winepath -w "$1" 2>/dev/null)" >/dev/null 2>&1 </dev/null
  wineserver -w
}
