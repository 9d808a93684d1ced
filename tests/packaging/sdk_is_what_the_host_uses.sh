#!/usr/bin/env bash
# The SDK is what a host uses: every class Dovaroz.dll exports is declared in the SDK's headers,
# every class those headers declare as the module's is exported, every function of the C headers
# (DovarozC.h, DuzorivuC.h) and each entry of the in-process server is exported by its DLL under its
# own undecorated name, the demo host's
# sources compile against the SDK's include folder alone (with their own folder, the picture
# library's and DCMTK's), and so does the C host, as C89.
#   sdk_is_what_the_host_uses.sh STAGE DLL OBJDUMP CXX HOST_DIR PICTURE_DIR "DCMTK_INCLUDES" CC C_HOST
set -euo pipefail
stage="$1" dll="$2" objdump="$3" cxx="$4" host_dir="$5" picture_dir="$6" dcmtk_includes="$7" cc="$8" c_host="$9"
include="$stage/include/dovaroz"
[ -d "$include" ] || { echo "no SDK include folder at $include" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

exports() {
  "$objdump" -p "$1" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | tail -n +2 | awk 'NF > 1 {print $NF}'
}
# The functions a C header declares.
c_functions() { grep -ho '__stdcall [A-Za-z0-9_]*(' "$include/$1" | sed 's/__stdcall //; s/($//' | sort -u; }
c_functions DovarozC.h > "$work/c-dovaroz"
c_functions DuzorivuC.h > "$work/c-duzorivu"
# The in-process server's entries, which COM and regsvr32 find by their own names.
printf '%s\n' DllCanUnloadNow DllGetClassObject DllInstall DllRegisterServer DllUnregisterServer > "$work/server"

# The classes of the export table: "Class::member(...)", "vtable for Class", "typeinfo for Class";
# the C interface's and the server's plain names aside.
exports "$dll" | grep -vxF -f "$work/c-dovaroz" -f "$work/server" | c++filt | sed -E 's/^(vtable|typeinfo|typeinfo name) for //; s/\(.*//' \
  | awk -F'::' 'NF > 1 {print $1; next} /^[A-Z][A-Za-z0-9_]*$/ {print}' | sort -u > "$work/exported"
# The classes the headers declare as the module's.
grep -ho 'class DOVAROZ_API [A-Za-z0-9_]*' "$include"/*.h | awk '{print $3}' | sort -u > "$work/declared"

status=0
if ! diff -u "$work/declared" "$work/exported" > "$work/diff"; then
  echo "Dovaroz.dll exports (+) and the SDK declares (-) different classes:"
  grep -E '^[+-][A-Za-z]' "$work/diff" || true
  status=1
else
  echo "exports and SDK agree: $(wc -l < "$work/declared") classes"
fi

# Each C function by its own name in its DLL's export table (a decorated "Name@8" would not do).
for pair in "Dovaroz.dll c-dovaroz" "Duzorivu.dll c-duzorivu" "Dovaroz.dll server"; do
  set -- $pair
  exports "$(dirname "$dll")/$1" | sort -u > "$work/exports-$1"
  if [ ! -s "$work/$2" ]; then
    echo "no functions found for $1 ($2)"
    status=1
  elif missing="$(comm -23 "$work/$2" "$work/exports-$1")" && [ -n "$missing" ]; then
    echo "$1 does not export these functions undecorated:"
    echo "$missing"
    status=1
  else
    echo "$1 exports its $(wc -l < "$work/$2") functions of $2 undecorated"
  fi
done

# The C host against the SDK's headers alone, as C89.
if ! "$cc" -std=c89 -pedantic-errors -Wall -fsyntax-only -DUNICODE -D_UNICODE -I "$include" "$c_host" 2> "$work/err"; then
  echo "the C host does not compile as C89 against the SDK alone:"
  head -20 "$work/err"
  status=1
else
  echo "the C host compiles as C89 against the SDK alone"
fi

# The demo host against the SDK alone.
dcmtk_flags=()
IFS=';' read -r -a dirs <<< "$dcmtk_includes"
for d in "${dirs[@]}"; do [ -n "$d" ] && dcmtk_flags+=(-isystem "$d"); done
for src in "$host_dir"/*.cpp; do
  if ! "$cxx" -std=c++17 -fsyntax-only -DUNICODE -D_UNICODE -DNOMINMAX -DWINVER=0x0601 -D_WIN32_WINNT=0x0601 \
       -D_WIN32_IE=0x0800 -I "$include" -I "$picture_dir" "${dcmtk_flags[@]}" "$src" 2> "$work/err"; then
    echo "the demo host's $(basename "$src") does not compile against the SDK alone:"
    head -20 "$work/err"
    status=1
  fi
done
[ $status -eq 0 ] && echo "the demo host's $(ls "$host_dir"/*.cpp | wc -l) sources compile against the SDK alone"
exit $status
