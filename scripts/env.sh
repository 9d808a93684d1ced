# Sourced by the other scripts: where things live. Each may be overridden from outside.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT="${DOVAROZ_OUT:-$ROOT/out}"
BUILD_DIR="${DOVAROZ_BUILD_DIR:-$OUT/build}"
TEST_PREFIX="${DOVAROZ_TEST_PREFIX:-$OUT/prefix-test}"
SHOT_PREFIX="${DOVAROZ_SHOT_PREFIX:-$OUT/prefix-shot}"
export WINEARCH=win32
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG="${WINEDEBUG:--all,err+module}"
