#!/usr/bin/env bash
# run_installer_test.sh SOURCE_DIR BUILD_DIR INSTALLER [CASE...]
# The installer as a workstation's administrator meets it, each case in a fresh Wine prefix of its
# own (a machine of its own):
#   clean       a silent install under Program Files (its payload, registration, store folder and
#               Start menu), the installed demo host run, the example host built against the
#               installed SDK and run, the C host built against it, the script host on the
#               installed automation object, the demo host from its
#               shortcut, an upgrade, an uninstall that keeps the settings store, a second
#               uninstall
#   elsewhere   an upgrade with /D= naming another folder, and a stray copy's uninstaller
#   in-use      a host holding Dovaroz.dll during a silent upgrade and a silent uninstall, and
#               the interactive installer naming it
#   folders     /D= relative, naming a file, with a wildcard, and a folder that cannot be written;
#               such folders typed on the interactive installer's folder page
# Exit codes are the README's ("Installing").
set -euo pipefail
# A pipe into grep reads all it is given (no -q): grep -q stops at its first match, and the writer,
# cut off, would fail the pipeline.
src="$1"; build="$2"; installer="$3"
shift 3
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(clean elsewhere in-use folders)
source "$src/scripts/env.sh"
work="$build/installer-test"
# Never the prefix the suite's other tests share (ending its server would end their programs).
unset WINEPREFIX
rm -rf "$work"; mkdir -p "$work"
fail() { echo "FAILED: $*"; exit 1; }
locked=""
cleanup() {
  [ -n "$locked" ] && chattr -i "$locked" 2>/dev/null || true
  [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null || true
}
trap cleanup EXIT

uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Dovaroz'
clsid_key='HKCR\CLSID\{6C3E4B2A-9D51-4F7C-B8E2-3A1D5F0C7E94}\InprocServer32'
dialog_key='HKCR\CLSID\{B495A1FE-8A37-4DE8-B6BC-5BBE32BD1AF2}\InprocServer32'
store_win='C:\ProgramData\Zovoririr\Duzorivu\settings.xml'
inst_win='C:\Program Files\Zovoririr\Dovaroz'
setup_win="Z:${installer//\//\\}"
# A machine of its own for each case. No persistent server: `wineserver -w` then waits for
# everything an installer started.
machine() {
  [ -n "${WINEPREFIX:-}" ] && { wineserver -k 2>/dev/null || true; }
  export WINEPREFIX="$work/$1/prefix"
  mkdir -p "$work/$1"
  bash "$src/scripts/prefix.sh" "$WINEPREFIX" null >/dev/null
  drive="$WINEPREFIX/drive_c"
  inst="$drive/Program Files/Zovoririr/Dovaroz"
  store="$drive/ProgramData/Zovoririr/Duzorivu/settings.xml"
  menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Zovoririr 系统设置"
  appdata="$(echo "$drive"/users/*/AppData/Roaming)"
}
reg_has() { wine reg query "$1" >/dev/null 2>&1 </dev/null; }
# The installation's registrations: its Add/Remove entry, the ECG control's and the dialog object's.
registrations() {
  local k
  for k in "$uninstall_key" "$clsid_key" "$dialog_key"; do wine reg query "$k" </dev/null 2>/dev/null || true; done
}
reg_value() { wine reg query "$1" /v "$2" </dev/null 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"; }
winpath() { echo "Z:${1//\//\\}"; }
# A command line exactly as an administrator types it (`_?=` and `/D=` unquoted, with spaces),
# run through a batch file: wine itself would quote an argument with spaces. Its exit code.
typed() {
  printf '@%s\r\n@exit /b %%errorlevel%%\r\n' "$1" > "$drive/dovaroz-typed.bat"
  set +e; wine cmd /c 'C:\dovaroz-typed.bat' </dev/null; local rc=$?; set -e
  rm -f "$drive/dovaroz-typed.bat"
  return $rc
}
expect_code() {  # expect_code WANT WHAT COMMAND-LINE
  local rc=0
  typed "$3" || rc=$?
  wineserver -w
  [ "$rc" -eq "$1" ] || fail "$2: exit $rc, expected $1"
}
# Every file under a folder with its checksum: a tree byte for byte.
tree_sums() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 md5sum); }
listing() { (cd "$inst" && find . -type f | sort); }
# build_example NAME WHAT: examples/NAME configured and built against the installed SDK alone, into
# $work/NAME.
build_example() {
  cmake -S "$src/examples/$1" -B "$work/$1" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-i686.cmake" \
        -DCMAKE_PREFIX_PATH="$inst" >"$work/$1-configure.log" 2>&1 ||
    { cat "$work/$1-configure.log"; fail "$2 does not configure against the SDK"; }
  cmake --build "$work/$1" >"$work/$1-build.log" 2>&1 ||
    { cat "$work/$1-build.log"; fail "$2 does not build against the SDK"; }
}

case_clean() {
  echo "== clean: silent install into the default folder"
  machine clean
  # The server's trace shows the security descriptor the installer sets on the store folder and the
  # system's answer (Wine keeps no ACLs, so the grant can only be seen being made).
  set +e
  WINEDEBUG=+server wine "$setup_win" /S </dev/null 2>&1 >/dev/null |
    grep -A1 'set_security_object(.*mask=1301bf,sid=S-1-5-32-545' > "$work/clean/grant.log"
  code=${PIPESTATUS[0]}
  set -e
  wineserver -w
  [ "$code" -eq 0 ] || fail "the installer answered $code"
  for f in bin/Dovaroz.dll bin/EcgViewer.dll bin/DemoHost.exe bin/DuzorivuInspect.exe bin/libstdc++-6.dll \
           include/dovaroz/Dovaroz.h include/dovaroz/Duzorivu.h include/dovaroz/EcgViewerIds.h \
           include/dovaroz/DovarozC.h include/dovaroz/DuzorivuC.h lib/DovarozAutomation.tlb \
           lib/libDovaroz.dll.a lib/cmake/Dovaroz/DovarozConfig.cmake share/dovaroz/Duzorivu.xsd uninstall.exe; do
    [ -f "$inst/$f" ] || fail "$f is not installed"
  done
  reg_has "$uninstall_key" || fail "no Add/Remove Programs entry"
  reg_value "$uninstall_key" DisplayVersion | grep -x '1\.0\.0\.1' >/dev/null || fail "no version in the entry"
  reg_value "$uninstall_key" DisplayIcon | grep -ix 'C:\\Program Files\\Zovoririr\\Dovaroz\\bin\\DemoHost.exe,0' >/dev/null ||
    fail "the entry's icon is $(reg_value "$uninstall_key" DisplayIcon)"
  size_kib=$(( $(reg_value "$uninstall_key" EstimatedSize) ))
  actual_kib=$(( $(find "$inst" -type f -printf '%s\n' | paste -sd+ | bc) / 1024 ))
  [ "$size_kib" -ge "$actual_kib" ] && [ "$size_kib" -le $((actual_kib + 400)) ] ||
    fail "EstimatedSize is $size_kib KiB for $actual_kib KiB installed"
  wine reg query "$clsid_key" </dev/null 2>/dev/null | grep -i 'Zovoririr\\Dovaroz\\bin\\EcgViewer.dll' >/dev/null ||
    fail "the ECG control is not registered to the installed file"
  wine reg query "$dialog_key" </dev/null 2>/dev/null | grep -i 'Zovoririr\\Dovaroz\\bin\\Dovaroz.dll' >/dev/null ||
    fail "Dovaroz.SettingsDialog is not registered to the installed file"
  [ -f "$menu/演示主程序.lnk" ] || fail "no Start-menu entry for the demo host"
  [ -f "$menu/设置库检查工具.lnk" ] || fail "no Start-menu entry for the inspector"
  echo "   installed: $((actual_kib / 1024)) MiB, EstimatedSize $size_kib KiB"
  # Every binary: a version record of the project's version, and no debug information.
  for f in "$inst"/bin/*.dll "$inst"/bin/*.exe; do
    name="$(basename "$f")"
    case "$name" in libstdc++-6.dll|libgcc_s_dw2-1.dll|libwinpthread-1.dll) ;;
      *) python3 - "$f" <<'EOF' || fail "$name has no version record of 1.0.0.1"
import sys
data = open(sys.argv[1], "rb").read()
key = "FileVersion".encode("utf-16-le")
at = data.find(key)
sys.exit(0 if at >= 0 and "1.0.0.1".encode("utf-16-le") in data[at:at + 64] else 1)
EOF
    esac
    ! i686-w64-mingw32-objdump -h "$f" | grep '\.debug_' >/dev/null || fail "$name keeps its debug information"
  done
  [ -s "$(dirname "$installer")/Dovaroz-1.0.0.1-debug.zip" ] || fail "no debug information archive beside the installer"
  # The store folder for every user of the workstation: made, granted to the local Users group
  # (modify, inherited by files and folders), and the system said yes.
  [ -d "$drive/ProgramData/Zovoririr/Duzorivu" ] || fail "no store folder"
  grep -q 'flags=3,mask=1301bf,sid=S-1-5-32-545' "$work/clean/grant.log" &&
    grep -q 'set_security_object() = 0' "$work/clean/grant.log" ||
    { cat "$work/clean/grant.log"; fail "the store folder was not granted to S-1-5-32-545"; }
  installed="$(listing)"

  echo "== clean: the installed demo host, run from its folder"
  (cd "$inst/bin" && wine DemoHost.exe --screenshots "$(winpath "$work/clean/shots")" --store "$store_win" </dev/null) ||
    fail "the installed demo host answered $?"
  for png in dialog-image-tab.png dialog-ecg-tab.png ecg-control.png; do
    [ -s "$work/clean/shots/$png" ] || fail "the installed demo host did not show $png"
  done
  [ -f "$store" ] || fail "the demo host made no settings store"
  store_sum="$(md5sum < "$store")"

  echo "== clean: the demo host from its Start-menu shortcut, and the inspector's"
  # Started as the Start menu starts it, it seeds a demo store of the user's own and leaves the
  # workstation's store and its program folder alone.
  program_sums="$(tree_sums "$inst")"
  wine start /unix "$menu/演示主程序.lnk" </dev/null >/dev/null 2>&1 &
  demo_store="$appdata/Zovoririr/DemoHost/settings.xml"
  for _ in $(seq 100); do [ -s "$demo_store" ] && break; sleep 0.2; done
  sleep 1
  wineserver -k; wineserver -w
  [ -s "$demo_store" ] || fail "the demo host from its shortcut made no demo store in the user's application data"
  grep -q 'CT' "$demo_store" || fail "the demo store is not seeded"
  [ "$(md5sum < "$store")" = "$store_sum" ] || fail "the demo host from its shortcut changed the workstation's store"
  [ "$(tree_sums "$inst")" = "$program_sums" ] || fail "the demo host wrote into its program folder"
  strings -el "$menu/设置库检查工具.lnk" | grep '/k "C:\\Program Files\\Zovoririr\\Dovaroz\\bin\\DuzorivuInspect.exe"' >/dev/null ||
    fail "the inspector's shortcut does not keep a console open on it"
  help="$(cd "$inst/bin" && wine cmd /c DuzorivuInspect.exe </dev/null 2>&1 | tr -d '\r' || true)"
  echo "$help" | grep 'usage: DuzorivuInspect' >/dev/null || fail "the inspector shows no help: $help"

  echo "== clean: the example host, built from the installed SDK alone"
  build_example host "the example host"
  WINEPATH="$inst_win\\bin" wine "$(winpath "$work/host/ExampleHost.exe")" </dev/null |
    tee "$work/example-run.log" | sed 's/^/  /'
  grep -q "ExampleHost: ok" "$work/example-run.log" || fail "the example host did not run through"
  echo "== clean: the example host, built with the README's link line outside CMake"
  D="$inst"
  i686-w64-mingw32-g++-posix -std=c++17 -DUNICODE -D_UNICODE -DNOMINMAX -I"$D/include/dovaroz" \
    "$src/examples/host/ExampleHost.cpp" -L"$D/lib" -lDovaroz -lDuzorivu -lDodOve -lAfxLite \
    -lcomctl32 -lcomdlg32 -lgdi32 -luser32 -lole32 -loleaut32 -luuid -mconsole -municode \
    -o "$work/example-manual.exe" >"$work/example-manual.log" 2>&1 ||
    { cat "$work/example-manual.log"; fail "the example host does not build with the README's link line"; }
  WINEPATH="$inst_win\\bin" wine "$(winpath "$work/example-manual.exe")" </dev/null >"$work/example-manual-run.log"
  grep -q "ExampleHost: ok" "$work/example-manual-run.log" || fail "the example host built by hand did not run through"
  ! grep -rq 'PFN_EcgViewer\|AfxGetExtensionLinkCount' "$inst/include" || fail "the SDK's headers carry test exports"
  echo "== clean: the C host, built as C from the installed SDK alone"
  build_example c-host "the C host"
  i686-w64-mingw32-objdump -p "$work/c-host/CHost.exe" > "$work/c-host/imports.txt"
  grep -qw 'DovarozDialogShowModal' "$work/c-host/imports.txt" ||
    fail "the C host does not import the dialog's C functions by their own names"

  echo "== clean: the script host, creating Dovaroz.SettingsDialog as the installation registered it"
  # The suite's own driver runs examples/script-host under cscript and edits its dialog from another
  # process; the objects the script creates are the installed ones.
  DOVAROZ_SCRIPT_HOST="$(winpath "$src/examples/script-host/SettingsHost.js")" \
    wine "$(winpath "$build/bin/automation.exe")" --gtest_filter='ScriptHost.*' </dev/null >"$work/script-host.log" 2>&1 ||
    { tr -d '\r' < "$work/script-host.log"; fail "the script host did not run through on the installed object"; }
  grep -q '\[  PASSED  \] 1 test' "$work/script-host.log" || { cat "$work/script-host.log"; fail "the script host's test did not run"; }

  echo "== clean: upgrade, the same installer over the first install"
  wine "$setup_win" /S </dev/null || fail "the upgrade answered $?"
  wineserver -w
  [ "$(listing)" = "$installed" ] || fail "the upgrade left a different set of files"
  [ "$(md5sum < "$store")" = "$store_sum" ] || fail "the upgrade changed the settings store"
  reg_has "$clsid_key" || fail "the control is not registered after the upgrade"

  echo "== clean: uninstall, as Add/Remove Programs runs it silently"
  cp "$inst/uninstall.exe" "$work/uninstall-copy.exe"
  expect_code 0 "the uninstaller" "$(reg_value "$uninstall_key" QuietUninstallString)"
  [ ! -e "$inst" ] || { find "$inst"; fail "the uninstaller left the files above"; }
  [ ! -e "$(dirname "$inst")" ] || fail "the uninstaller left its parent folder"
  [ ! -e "$menu" ] || fail "the uninstaller left the Start-menu folder"
  ! reg_has "$uninstall_key" || fail "the Add/Remove Programs entry is still there"
  ! reg_has "$clsid_key" || fail "the ECG control is still registered"
  for k in "$dialog_key" 'HKCR\Dovaroz.SettingsDialog' 'HKCR\Dovaroz.SettingsStore' \
           'HKCR\TypeLib\{439B0887-A98F-4C87-A51D-2BE8271A25B9}'; do
    ! reg_has "$k" || fail "$k is still registered"
  done
  [ -f "$store" ] && [ "$(md5sum < "$store")" = "$store_sum" ] || fail "the uninstaller did not keep the settings store"

  echo "== clean: uninstall again"
  mkdir -p "$inst"
  expect_code 0 "a second uninstall" "$(winpath "$work/uninstall-copy.exe") /S _?=$inst_win"
  [ -f "$store" ] && [ "$(md5sum < "$store")" = "$store_sum" ] || fail "a second uninstall touched the settings store"
  ! reg_has "$uninstall_key" || fail "a second uninstall made an entry"
}

case_elsewhere() {
  echo "== elsewhere: an upgrade with /D= naming another folder is refused (exit 6)"
  machine elsewhere
  wine "$setup_win" /S </dev/null || fail "the installer answered $?"
  wineserver -w
  registered="$(registrations)"
  installed_sums="$(tree_sums "$inst")"
  expect_code 6 "an upgrade into another folder" "$setup_win /S /D=C:\\Other Place\\Dovaroz"
  [ ! -e "$drive/Other Place" ] || { find "$drive/Other Place"; fail "the refused upgrade wrote the files above"; }
  [ "$(tree_sums "$inst")" = "$installed_sums" ] || fail "the refused upgrade changed the installation"
  [ "$(registrations)" = "$registered" ] ||
    fail "the refused upgrade changed the registrations"
  # The same folder written differently is the same installation, upgraded in place.
  expect_code 0 "an upgrade naming the installed folder" "$setup_win /S /D=${inst_win}\\"
  [ "$(tree_sums "$inst")" = "$installed_sums" ] || fail "the upgrade in place changed the files"
  echo "== elsewhere: the uninstaller of a stray copy leaves the live copy's registrations"
  cp -r "$inst" "$drive/Stray"
  expect_code 0 "the stray copy's uninstaller" 'C:\Stray\uninstall.exe /S _?=C:\Stray'
  [ ! -e "$drive/Stray" ] || { find "$drive/Stray"; fail "the stray copy's uninstaller left the files above"; }
  [ "$(registrations)" = "$registered" ] ||
    fail "the stray copy's uninstaller changed the live copy's registrations"
  [ -f "$menu/演示主程序.lnk" ] || fail "the stray copy's uninstaller removed the live copy's shortcuts"
  [ "$(tree_sums "$inst")" = "$installed_sums" ] || fail "the stray copy's uninstaller touched the live copy"
}

case_in_use() {
  echo "== in-use: a host holding Dovaroz.dll during a silent upgrade and uninstall (exit 5)"
  machine in-use
  wine "$setup_win" /S </dev/null || fail "the installer answered $?"
  wineserver -w
  installed_sums="$(tree_sums "$inst")"
  registered="$(registrations)"
  (cd "$inst/bin" && wine DemoHost.exe --store "$store_win" </dev/null >/dev/null 2>&1) &
  for _ in $(seq 100); do [ -s "$store" ] && break; sleep 0.2; done
  sleep 1
  [ -s "$store" ] || fail "the host did not start"
  set +e
  wine "$setup_win" /S </dev/null
  code=$?
  set -e
  [ "$code" -eq 5 ] || fail "an upgrade with Dovaroz.dll in use answered $code"
  [ "$(tree_sums "$inst")" = "$installed_sums" ] || fail "an upgrade with Dovaroz.dll in use changed files"
  uninstall_line="$(reg_value "$uninstall_key" QuietUninstallString)"
  rc=0; typed "$uninstall_line" || rc=$?
  [ "$rc" -eq 5 ] || fail "an uninstall with Dovaroz.dll in use answered $rc"
  # As NSIS runs it without _?=: from a copy of its own in the background, whose code is not seen.
  wine "$(winpath "$inst/uninstall.exe")" /S </dev/null
  sleep 3
  [ "$(tree_sums "$inst")" = "$installed_sums" ] || fail "an uninstall with Dovaroz.dll in use changed files"
  [ "$(registrations)" = "$registered" ] ||
    fail "an uninstall with Dovaroz.dll in use changed the registrations"
  # Interactively the box names the program holding the files, and Cancel changes nothing.
  rc=0
  wine "$(winpath "$build/bin/InstallerPages.exe")" busy "$(winpath "$work/in-use")" interactive "$setup_win" \
    </dev/null >"$work/in-use/busy.log" 2>&1 || rc=$?
  tr -d '\r' < "$work/in-use/busy.log" | sed 's/^/   /'
  [ "$rc" -eq 0 ] || fail "the interactive installer showed no files-in-use box"
  grep -A3 'in use: ' "$work/in-use/busy.log" | grep 'DemoHost.exe (PID [0-9]*)' >/dev/null ||
    fail "the files-in-use box does not name the demo host"
  [ "$(tree_sums "$inst")" = "$installed_sums" ] || fail "the cancelled interactive upgrade changed files"
  wineserver -k; wineserver -w
  wait
  echo "   the host closed: the upgrade and the uninstall go through"
  wine "$setup_win" /S </dev/null || fail "the upgrade after the host closed answered $?"
  wineserver -w
  expect_code 0 "the uninstall after the host closed" "$uninstall_line"
  [ ! -e "$inst" ] || { find "$inst"; fail "the uninstaller left the files above"; }
}

case_folders() {
  echo "== folders: /D= refused before anything is written (exit 2)"
  machine folders
  touch "$drive/a-file.txt"
  locked="$drive/Locked"
  mkdir -p "$locked"
  chattr +i "$locked"
  before="$(cd "$drive" && find . -path ./windows -prune -o -path ./users -prune -o -print | sort)"
  while IFS='|' read -r what folder; do
    expect_code 2 "/D=$folder ($what)" "$setup_win /S /D=$folder"
    after="$(cd "$drive" && find . -path ./windows -prune -o -path ./users -prune -o -print | sort)"
    [ "$after" = "$before" ] || { diff <(echo "$before") <(echo "$after"); fail "/D=$folder ($what) wrote the files above"; }
    ! reg_has "$uninstall_key" || fail "/D=$folder ($what) made an Add/Remove Programs entry"
    ! reg_has "$clsid_key" || fail "/D=$folder ($what) registered the control"
  done <<'EOF'
relative|Zovoririr\Dovaroz
relative to the drive|C:Zovoririr\Dovaroz
an existing file|C:\a-file.txt
below an existing file|C:\a-file.txt\Dovaroz
a wildcard|C:\Zovoririr\Dov*roz
a folder that cannot be written|C:\Locked\Dovaroz
EOF
  # Interactively the folder page says why and stays, for a user to choose another; where the
  # wizard finds the folder invalid itself it does not offer Install (the tool exits 2).
  while IFS='|' read -r want folder; do
    rc=0
    wine "$(winpath "$build/bin/InstallerPages.exe")" refuse 'C:\' refused "$setup_win" "$folder" </dev/null \
      >"$work/folders/refuse.log" 2>&1 || rc=$?
    wineserver -w
    tr -d '\r' < "$work/folders/refuse.log" | sed 's/^/   /'
    case "$want" in
      says) [ "$rc" -eq 0 ] && grep 'refused: ' "$work/folders/refuse.log" | grep -F "$folder" >/dev/null ||
              fail "the interactive installer did not refuse $folder on the folder page, saying why" ;;
      not-offered) [ "$rc" -eq 2 ] || fail "the interactive installer offered to install into $folder" ;;
    esac
    after="$(cd "$drive" && find . -path ./windows -prune -o -path ./users -prune -o -print | sort)"
    [ "$after" = "$before" ] || { diff <(echo "$before") <(echo "$after"); fail "the refused $folder wrote the files above"; }
  done <<'EOF'
says|C:\Locked\Dovaroz
says|C:\Zovoririr\Dov*roz
not-offered|C:\a-file.txt\Dovaroz
not-offered|Zovoririr\Dovaroz
EOF
  chattr -i "$locked"; locked=""
}

for c in "${cases[@]}"; do "case_${c//-/_}"; done
echo "installer and SDK: installed, run, built against, upgraded, uninstalled twice; another folder, files in use and bad folders refused"
