#!/usr/bin/env bash
# The demo host's screenshot run as a user would start it, in the test prefix: it must seed its
# own store, open the dialog on both tabs, show four DICOM files in the viewer with the seeded
# settings (a CT, an MR and a CR) and the ECG window with the stored ECG
# settings, close everything and leave one PNG per view, and log what the viewer drew.
set -euo pipefail
wine_run="$1"; exe="$2"; out="$3"; data="$4"
rm -rf "$out"; mkdir -p "$out"
winpath() { echo "Z:${1//\//\\}"; }
"$wine_run" "$exe" --screenshots "$(winpath "$out/shots")" --store "$(winpath "$out/settings.xml")" \
  --open "$(winpath "$data/CT_small.dcm")" --open "$(winpath "$data/MR_small.dcm")" \
  --open "$(winpath "$data/cr-chest.dcm")" \
  --draw-log "$(winpath "$out/drawn.txt")"
for png in host.png dialog-image-tab.png dialog-ecg-tab.png viewer-ct.png viewer-mr.png \
           viewer-cr.png ecg-window.png ecg-control.png host-log.png; do
  f="$out/shots/$png"
  [ -s "$f" ] || { echo "missing screenshot $png"; exit 1; }
  head -c 8 "$f" | od -An -tx1 | grep -q "89 50 4e 47" || { echo "$png is not a PNG"; exit 1; }
done
grep -q 'General' "$out/settings.xml" || { echo "the demo store was not seeded"; exit 1; }
# The seeded records all start their top-left corner with the patient's name, formatted; the
# cine shows its frame, and each line says what it was measured on.
for line in "TL	CompressedSamples CT1" "TL	CompressedSamples MR1" "TL	李明 (Li Ming)" "label	41.70 mm (探测器)"; do
  grep -qF "$line" "$out/drawn.txt" || { echo "the viewer did not draw: $line"; exit 1; }
done
echo "demo host: 9 screenshots, a seeded store and the viewer's drawing log in $out"
