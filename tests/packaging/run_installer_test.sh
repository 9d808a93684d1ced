#!/usr/bin/env bash
# run_installer_test.sh SOURCE_DIR BUILD_DIR INSTALLER
# In a fresh Wine prefix of its own: a silent install under Program Files, the installed demo host
# run from there (dialog and ECG control), the example host built against the installed SDK and run,
# an upgrade over the first install, an uninstall that leaves nothing it made but keeps the settings
# store, a second uninstall, and an install into a folder that cannot be written.
set -euo pipefail
src="$1"; build="$2"; installer="$3"
source "$src/scripts/env.sh"
work="$build/installer-test"
rm -rf "$work"; mkdir -p "$work"
export WINEPREFIX="$work/prefix"
fail() { echo "FAILED: $*"; exit 1; }
locked=""
cleanup() {
  [ -n "$locked" ] && chattr -i "$locked" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
}
trap cleanup EXIT
bash "$src/scripts/prefix.sh" "$WINEPREFIX" null >/dev/null
# No persistent server here: `wineserver -w` then waits for everything an installer started.

drive="$WINEPREFIX/drive_c"
inst="$drive/Program Files/Zovoririr/Dovaroz"
store_win='C:\ProgramData\Zovoririr\Duzorivu\settings.xml'
store="$drive/ProgramData/Zovoririr/Duzorivu/settings.xml"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Dovaroz'
clsid_key='HKCR\CLSID\{6C3E4B2A-9D51-4F7C-B8E2-3A1D5F0C7E94}\InprocServer32'
menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Zovoririr 系统设置"
reg_has() { wine reg query "$1" >/dev/null 2>&1 </dev/null; }
winpath() { echo "Z:${1//\//\\}"; }
# What the installer put there, for the check that the uninstaller takes all of it away.
listing() { (cd "$inst" && find . -type f | sort); }

echo "== silent install into the default folder"
wine "$(winpath "$installer")" /S </dev/null || fail "the installer answered $?"
wineserver -w
for f in bin/Dovaroz.dll bin/EcgViewer.dll bin/DemoHost.exe bin/DuzorivuInspect.exe bin/libstdc++-6.dll \
         include/dovaroz/Dovaroz.h include/dovaroz/Duzorivu.h include/dovaroz/EcgViewerIds.h \
         lib/libDovaroz.dll.a lib/cmake/Dovaroz/DovarozConfig.cmake share/dovaroz/Duzorivu.xsd uninstall.exe; do
  [ -f "$inst/$f" ] || fail "$f is not installed"
done
reg_has "$uninstall_key" || fail "no Add/Remove Programs entry"
wine reg query "$uninstall_key" /v DisplayVersion </dev/null 2>/dev/null | grep -q "1\.0" || fail "no version in the entry"
wine reg query "$clsid_key" </dev/null 2>/dev/null | grep -qi 'Zovoririr\\Dovaroz\\bin\\EcgViewer.dll' ||
  fail "the ECG control is not registered to the installed file"
[ -f "$menu/演示主程序.lnk" ] || fail "no Start-menu entry for the demo host"
[ -f "$menu/设置库检查工具.lnk" ] || fail "no Start-menu entry for the inspector"
installed="$(listing)"

echo "== the installed demo host, run from its folder"
(cd "$inst/bin" && wine DemoHost.exe --screenshots "$(winpath "$work/shots")" --store "$store_win" </dev/null) ||
  fail "the installed demo host answered $?"
for png in dialog-image-tab.png dialog-ecg-tab.png ecg-control.png; do
  [ -s "$work/shots/$png" ] || fail "the installed demo host did not show $png"
done
[ -f "$store" ] || fail "the demo host made no settings store"
store_sum="$(md5sum < "$store")"

echo "== the example host, built from the installed SDK alone"
cmake -S "$src/examples/host" -B "$work/example" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-i686.cmake" \
      -DCMAKE_PREFIX_PATH="$inst" >"$work/example-configure.log" 2>&1 ||
  { cat "$work/example-configure.log"; fail "the example host does not configure against the SDK"; }
cmake --build "$work/example" >"$work/example-build.log" 2>&1 ||
  { cat "$work/example-build.log"; fail "the example host does not build against the SDK"; }
WINEPATH='C:\Program Files\Zovoririr\Dovaroz\bin' wine "$(winpath "$work/example/ExampleHost.exe")" </dev/null |
  tee "$work/example-run.log" | sed 's/^/  /'
grep -q "ExampleHost: ok" "$work/example-run.log" || fail "the example host did not run through"

echo "== upgrade: the same installer over the first install"
wine "$(winpath "$installer")" /S </dev/null || fail "the upgrade answered $?"
wineserver -w
[ "$(listing)" = "$installed" ] || fail "the upgrade left a different set of files"
[ "$(md5sum < "$store")" = "$store_sum" ] || fail "the upgrade changed the settings store"
reg_has "$clsid_key" || fail "the control is not registered after the upgrade"

echo "== uninstall"
cp "$inst/uninstall.exe" "$work/uninstall-copy.exe"
wine "$(winpath "$inst/uninstall.exe")" /S </dev/null || fail "the uninstaller answered $?"
# It copies itself away and finishes in the background: the server ends when it has.
wineserver -w
[ ! -e "$inst" ] || { find "$inst"; fail "the uninstaller left the files above"; }
[ ! -e "$(dirname "$inst")" ] || fail "the uninstaller left its parent folder"
[ ! -e "$menu" ] || fail "the uninstaller left the Start-menu folder"
reg_has "$uninstall_key" && fail "the Add/Remove Programs entry is still there"
reg_has "$clsid_key" && fail "the ECG control is still registered"
[ -f "$store" ] && [ "$(md5sum < "$store")" = "$store_sum" ] || fail "the uninstaller did not keep the settings store"

echo "== uninstall again"
mkdir -p "$inst"
wine "$(winpath "$work/uninstall-copy.exe")" /S "_?=C:\\Program Files\\Zovoririr\\Dovaroz" </dev/null ||
  fail "a second uninstall answered $?"
wineserver -w
[ -f "$store" ] && [ "$(md5sum < "$store")" = "$store_sum" ] || fail "a second uninstall touched the settings store"
reg_has "$uninstall_key" && fail "a second uninstall made an entry"
rm -rf "$drive/Program Files/Zovoririr"

echo "== install into a folder that cannot be written"
locked="$drive/Locked"
mkdir -p "$locked"
chattr +i "$locked"
set +e
wine "$(winpath "$installer")" /S '/D=C:\Locked\Dovaroz' </dev/null
code=$?
set -e
wineserver -w
[ "$code" -ne 0 ] || fail "the installer claimed success in a folder it cannot write"
chattr -i "$locked"; locked=""
[ -z "$(ls -A "$drive/Locked")" ] || { find "$drive/Locked"; fail "the refused install left files"; }
reg_has "$uninstall_key" && fail "the refused install made an Add/Remove Programs entry"
reg_has "$clsid_key" && fail "the refused install registered the control"
echo "installer and SDK: installed, run, built against, upgraded, uninstalled twice, refused cleanly (exit $code)"
