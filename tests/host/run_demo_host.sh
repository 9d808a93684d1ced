#!/usr/bin/env bash
# The demo host's screenshot run as a user would start it, in the test prefix: it must seed its
# own store, open the dialog on both tabs, show the ECG control on its own, close everything and
# leave one PNG per view.
set -euo pipefail
wine_run="$1"; exe="$2"; out="$3"
rm -rf "$out"; mkdir -p "$out"
winpath() { echo "Z:${1//\//\\}"; }
"$wine_run" "$exe" --screenshots "$(winpath "$out/shots")" --store "$(winpath "$out/settings.xml")"
for png in host.png dialog-image-tab.png dialog-ecg-tab.png ecg-control.png host-log.png; do
  f="$out/shots/$png"
  [ -s "$f" ] || { echo "missing screenshot $png"; exit 1; }
  head -c 8 "$f" | od -An -tx1 | grep -q "89 50 4e 47" || { echo "$png is not a PNG"; exit 1; }
done
grep -q 'General' "$out/settings.xml" || { echo "the demo store was not seeded"; exit 1; }
echo "demo host: 5 screenshots and a seeded store in $out"
