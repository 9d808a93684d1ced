#!/usr/bin/env bash
# The installer's and the uninstaller's pages as PNG pictures in docs/ (or $DOVAROZ_DOCS): under
# Xvfb in screenshot prefixes of their own (the X11 driver, as scripts/demo.sh takes its pictures),
# made fresh so that the installer meets a machine without the product. With the system's UI
# language Simplified Chinese: every page of the installer and the uninstaller, and the box that
# names a program holding the installed files; with English: the installer's welcome page.
set -euo pipefail
source "$(dirname "$0")/../scripts/env.sh"
bash "$ROOT/scripts/setup.sh"
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$BUILD_DIR" --target installer InstallerPages
docs="${DOVAROZ_DOCS:-$ROOT/docs}"
mkdir -p "$docs"
# Wine takes the UI language from the locale: both are made in a folder of our own (LOCPATH), so
# that the machine's locales are left as they are.
locales="$OUT/locales"
mkdir -p "$locales"
for l in zh_CN en_US; do
  [ -d "$locales/$l.UTF-8" ] || localedef -i "$l" -f UTF-8 "$locales/$l.UTF-8"
done
winpath() { local p; p="$(realpath -m "$1")"; echo "Z:${p//\//\\}"; }
setup="$(winpath "$(ls "$BUILD_DIR"/bin/Dovaroz-*-setup.exe | head -1)")"
pages="$(winpath "$BUILD_DIR/bin/InstallerPages.exe")"
out="$(winpath "$docs")"
inst='C:\Program Files\Zovoririr\Dovaroz'
# shots LOCALE SCRIPT: SCRIPT run in a fresh prefix under Xvfb with the system's UI in LOCALE.
shots() {
  local prefix="$OUT/prefix-installer-shot-$1"
  rm -rf "$prefix"
  bash "$ROOT/scripts/prefix.sh" "$prefix" x11 >/dev/null
  LOCPATH="$locales" LANG="$1.UTF-8" LC_ALL="$1.UTF-8" WINEPREFIX="$(realpath "$prefix")" \
    xvfb-run -a -s "-screen 0 1024x768x24" bash -c "$2; rc=\$?; wineserver -k; exit \$rc"
  rm -rf "$prefix"
}
# Installed, then installed again with the demo host holding the files (the in-use box, cancelled),
# then uninstalled from the Add/Remove entry's command line.
shots zh_CN "set -e
  wine '$pages' install '$out' installer '$setup'
  wineserver -w
  wine '$inst\\bin\\DemoHost.exe' --store 'C:\\demo.xml' >/dev/null 2>&1 &
  sleep 6
  wine '$pages' busy '$out' installer '$setup' || true
  wine taskkill /f /im DemoHost.exe >/dev/null 2>&1 || true
  sleep 2
  wine '$pages' uninstall '$out' uninstaller '\"$inst\\uninstall.exe\" _?=$inst'"
shots en_US "wine '$pages' welcome '$out' installer-en '$setup'"
echo "pictures of the installer written to $docs:"
ls -1 "$docs" | grep '^installer\|^uninstaller'
