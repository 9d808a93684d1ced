#!/usr/bin/env bash
# The store's file from the Linux side, where the tools are: every written file validated by
# xmllint against Duzorivu.xsd (and tampered files refused by both), a read-only file and a
# read-only folder (chattr +i: as root, permission bits protect nothing under Wine), a full disk
# (a small tmpfs), damaged files that cannot be kept aside or replaced. The Windows side is the
# real DLL, reached through the helper program.
#   store_files.sh BIN_DIR WINE_RUN
set -uo pipefail
bin="$1"; wine_run="$2"
schema="$bin/Duzorivu.xsd"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d /tmp/duzorivu-files.XXXXXX)"
failures=0
cleanup() {
  chattr -R -i "$work" 2>/dev/null
  mountpoint -q "$work/full" && umount "$work/full"
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
winpath() { local p="${1//\//\\}"; echo "Z:$p"; }
# helper STORE ARGS...: runs the helper on the store file STORE; its output without CRs.
helper() {
  local store="$1"; shift
  DUZORIVU_STORE="$(winpath "$store")" "$wine_run" "$bin/DuzorivuStoreHelper.exe" "$@" 2>/dev/null </dev/null | tr -d '\r'
}
inspect() {
  local store="$1"; shift
  DUZORIVU_STORE="$(winpath "$store")" "$wine_run" "$bin/DuzorivuInspect.exe" "$@" 2>/dev/null </dev/null | tr -d '\r'
}
expect_eq() {  # what expected actual
  if [ "$2" == "$3" ]; then pass "$1"; else fail "$1: expected [$2], got [$3]"; fi
}
no_temporaries() {
  local left
  left="$(find "$1" -name '*.tmp' | wc -l)"
  expect_eq "$2: no temporary file left behind" 0 "$left"
}

# 1. Every sample written by the DLL, its previous version and an export are valid by the schema.
for n in 0 1 2 3 4; do
  dir="$work/case$n"; mkdir -p "$dir"
  expect_eq "sample $n written" 5702 "$(helper "$dir/settings.xml" write-sample "$n")"
  for f in "$dir/settings.xml" "$dir/settings.xml.bak"; do
    [ -f "$f" ] || continue
    if xmllint --noout --schema "$schema" "$f" 2>"$work/xmllint.txt"; then pass "sample $n: $(basename "$f") valid"
    else fail "sample $n: $(basename "$f") invalid: $(cat "$work/xmllint.txt")"; fi
  done
done
# The file's exact form (attribute order, number forms, escapes, indentation) is version 1 of the
# format: the typical sample is byte for byte the reference file.
if cmp -s "$work/case1/settings.xml" "$here/typical-settings.xml"; then pass "sample 1: the reference file byte for byte"
else fail "sample 1 differs from typical-settings.xml: $(diff "$here/typical-settings.xml" "$work/case1/settings.xml" | head -5)"; fi
inspect "$work/case3/settings.xml" export "$(winpath "$work/exported.xml")" >/dev/null
if xmllint --noout --schema "$schema" "$work/exported.xml" 2>/dev/null; then pass "export valid"; else fail "export invalid"; fi

# 2. Tampered files: the schema and the store both refuse each (so neither check is a formality).
good="$work/case1/settings.xml"
tamper() {  # name sed-expression
  local dir="$work/tamper-$1"; mkdir -p "$dir"
  sed -e "$2" "$good" > "$dir/settings.xml"
  if cmp -s "$good" "$dir/settings.xml"; then fail "tamper $1: the edit changed nothing"; return; fi
  if xmllint --noout --schema "$schema" "$dir/settings.xml" 2>/dev/null; then fail "tamper $1: schema accepts it"
  else pass "tamper $1: schema refuses it"; fi
  expect_eq "tamper $1: the store reports it damaged" "5711 10 1000 5 1000" "$(helper "$dir/settings.xml" get-local)"
}
tamper "not a number" 's/pointSize="5"/pointSize="five"/'
tamper "short out of range" 's/pointStyle="1"/pointStyle="40000"/'
tamper "attribute missing" 's/ showZoom="1"//'
tamper "unknown attribute" 's/<LocalInfo /<LocalInfo Extra="1" /'
tamper "key twice" '/<Modalities>/,$ s/key="CT"/key="MR"/'
tamper "colour form" 's/labelColour="0x0000FF00"/labelColour="65280"/'
tamper "float not finite" 's/magnifierRatio="2.5"/magnifierRatio="INF"/'
tamper "face name too long" 's/faceName="[^"]*"/faceName="0123456789012345678901234567890123"/'
tamper "wrong version" 's/<DuzorivuStore version="1"/<DuzorivuStore version="2"/'

# 3. A read-only file: a clear code, the file unchanged, still readable.
dir="$work/ro-file"; mkdir -p "$dir"; store="$dir/settings.xml"
expect_eq "read-only file: first save" 5702 "$(helper "$store" set-local 1)"
cp "$store" "$work/before.xml"
if chattr +i "$store"; then
  expect_eq "read-only file: save refused" 5713 "$(helper "$store" set-local 2)"
  chattr -i "$store"
  if cmp -s "$store" "$work/before.xml"; then pass "read-only file: unchanged"; else fail "read-only file: changed"; fi
  expect_eq "read-only file: still reads" "5700 1 1 1 1" "$(helper "$store" get-local)"
  no_temporaries "$dir" "read-only file"
  expect_eq "read-only file: writable again" 5702 "$(helper "$store" set-local 3)"
else
  fail "chattr +i is not available here"
fi

# 4. A read-only folder.
dir="$work/ro-folder"; mkdir -p "$dir"; store="$dir/settings.xml"
expect_eq "read-only folder: first save" 5702 "$(helper "$store" set-local 1)"
cp "$store" "$work/before.xml"
if chattr +i "$dir"; then
  expect_eq "read-only folder: save refused" 5713 "$(helper "$store" set-local 2)"
  expect_eq "read-only folder: still reads" "5700 1 1 1 1" "$(helper "$store" get-local)"
  chattr -i "$dir"
  if cmp -s "$store" "$work/before.xml"; then pass "read-only folder: unchanged"; else fail "read-only folder: changed"; fi
  no_temporaries "$dir" "read-only folder"
  # A folder that cannot even hold the lock file.
  dir2="$work/ro-empty"; mkdir -p "$dir2"; chattr +i "$dir2"
  expect_eq "read-only empty folder: save refused" 5713 "$(helper "$dir2/settings.xml" set-local 1)"
  chattr -i "$dir2"
else
  fail "chattr +i is not available here"
fi

# 5. A full disk: a clear code, the file unchanged, and saving works again once there is room.
full="$work/full"; mkdir -p "$full"
if mount -t tmpfs -o size=256k tmpfs "$full" 2>/dev/null; then
  store="$full/settings.xml"
  expect_eq "full disk: first saves" 5702 "$(helper "$store" write-sample 1)"
  cp "$store" "$work/before.xml"
  # The previous version goes first (its space would be freed by the save that replaces it).
  rm -f "$full/settings.xml.bak"
  dd if=/dev/zero of="$full/filler" bs=4k 2>/dev/null
  expect_eq "full disk: save refused" 5718 "$(helper "$store" set-local 9)"
  if cmp -s "$store" "$work/before.xml"; then pass "full disk: unchanged"; else fail "full disk: changed"; fi
  no_temporaries "$full" "full disk"
  rm -f "$full/filler"
  expect_eq "full disk: room again" 5702 "$(helper "$store" set-local 9)"
  expect_eq "full disk: saved" "5700 9 9 9 9" "$(helper "$store" get-local)"
  # A damaged file on a full disk: kept aside by a second name, which needs no room, once however
  # often the save is refused; once there is room the new file replaces it and the name kept
  # aside holds it byte for byte.
  rm -f "$full"/settings.xml*
  expect_eq "full disk, damaged file: first save" 5702 "$(helper "$store" write-sample 1)"
  { echo '<?xml version="1.0"?><DuzorivuStore version="1"><LocalInfo'; head -c 60000 /dev/zero | tr '\0' 'x'; } > "$store"
  cp "$store" "$work/damaged.xml"
  dd if=/dev/zero of="$full/filler" bs=4k 2>/dev/null
  for attempt in 1 2 3; do
    expect_eq "full disk, damaged file: save $attempt refused" 5718 "$(helper "$store" set-local 9)"
    expect_eq "full disk, damaged file: one name aside after save $attempt" 1 "$(find "$full" -name 'settings.xml.damaged-*' | wc -l)"
    no_temporaries "$full" "full disk, damaged file, save $attempt"
  done
  if cmp -s "$store" "$work/damaged.xml"; then pass "full disk, damaged file: kept"; else fail "full disk, damaged file: changed"; fi
  rm -f "$full/filler"
  expect_eq "full disk, damaged file: room again" 5702 "$(helper "$store" set-local 9)"
  copies=("$full"/settings.xml.damaged-*)
  expect_eq "full disk, damaged file: one copy" 1 "${#copies[@]}"
  if cmp -s "${copies[0]}" "$work/damaged.xml"; then pass "full disk, damaged file: the copy is whole"
  else fail "full disk, damaged file: the copy differs"; fi
else
  fail "cannot mount a tmpfs here (needs root)"
fi

# 6. A damaged file that cannot be replaced (immutable): it can be neither linked nor renamed, so it
# stays where it is, whole, however often the save is tried; the save that finally succeeds keeps
# it aside once.
dir="$work/ro-damaged"; mkdir -p "$dir"; store="$dir/settings.xml"
expect_eq "read-only damaged file: first save" 5702 "$(helper "$store" write-sample 1)"
printf '<?xml version="1.0"?>\n<DuzorivuStore version="1"><LocalInfo LockTime="&#0;"/></DuzorivuStore>\n' > "$store"
cp "$store" "$work/damaged.xml"
if chattr +i "$store"; then
  for attempt in 1 2 3; do
    expect_eq "read-only damaged file: save $attempt refused" 5713 "$(helper "$store" set-local 2)"
  done
  expect_eq "read-only damaged file: nothing aside yet" 0 "$(find "$dir" -name 'settings.xml.damaged-*' | wc -l)"
  no_temporaries "$dir" "read-only damaged file"
  chattr -i "$store"
  if cmp -s "$store" "$work/damaged.xml"; then pass "read-only damaged file: unchanged"; else fail "read-only damaged file: changed"; fi
  expect_eq "read-only damaged file: writable again" 5702 "$(helper "$store" set-local 2)"
  expect_eq "read-only damaged file: one copy" 1 "$(find "$dir" -name 'settings.xml.damaged-*' | wc -l)"
  copies=("$dir"/settings.xml.damaged-*)
  if cmp -s "${copies[0]}" "$work/damaged.xml"; then pass "read-only damaged file: the copy is whole"
  else fail "read-only damaged file: the copy differs"; fi
  expect_eq "read-only damaged file: saved" "5700 2 2 2 2" "$(helper "$store" get-local)"
else
  fail "chattr +i is not available here"
fi

echo "$failures failure(s)"
[ "$failures" -eq 0 ]
