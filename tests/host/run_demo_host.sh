#!/usr/bin/env bash
# The demo host's screenshot run as a user would start it, in the test prefix: it must seed its
# own store, open the dialog on both tabs, show four DICOM files in the viewer with the seeded
# settings (a CT, an MR, a colour ultrasound cine and a CR; and say why a fifth cannot be shown)
# and the ECG window with the stored ECG settings, close everything and leave one PNG per view,
# and log what the viewer drew.
set -euo pipefail
wine_run="$1"; exe="$2"; out="$3"; data="$4"
rm -rf "$out"; mkdir -p "$out"
winpath() { echo "Z:${1//\//\\}"; }
# A file that cannot be shown, between the two, is named on the output with its reason.
"$wine_run" "$exe" --screenshots "$(winpath "$out/shots")" --store "$(winpath "$out/settings.xml")" \
  --open "$(winpath "$data/CT_small.dcm")" --open "$(winpath "$data/decode/message-mpeg2.dcm")" \
  --open "$(winpath "$data/MR_small.dcm")" --open "$(winpath "$data/us-cine.dcm")" \
  --open "$(winpath "$data/cr-chest.dcm")" --draw-log "$(winpath "$out/drawn.txt")" > "$out/output.txt"
cat "$out/output.txt"
grep -qF 'message-mpeg2.dcm：无法打开 message-mpeg2.dcm：不支持的传输语法' "$out/output.txt" ||
  { echo "the file that cannot be shown is not named on the output with its reason"; exit 1; }
for png in host.png dialog-image-tab.png dialog-ecg-tab.png viewer-ct.png viewer-mr.png viewer-us.png \
           viewer-cr.png ecg-window.png ecg-control.png host-log.png; do
  f="$out/shots/$png"
  [ -s "$f" ] || { echo "missing screenshot $png"; exit 1; }
  head -c 8 "$f" | od -An -tx1 | grep -q "89 50 4e 47" || { echo "$png is not a PNG"; exit 1; }
done
grep -q 'General' "$out/settings.xml" || { echo "the demo store was not seeded"; exit 1; }
# The seeded records all start their top-left corner with the patient's name, formatted; the
# cine shows its frame, and each line says what it was measured on.
for line in "TL	CompressedSamples CT1" "TL	CompressedSamples MR1" "TL	陈静 (Chen Jing)" "TL	李明 (Li Ming)" \
            "frame	帧 9/24" "label	38.40 mm (超声区域)" "label	41.70 mm (探测器)"; do
  grep -qF "$line" "$out/drawn.txt" || { echo "the viewer did not draw: $line"; exit 1; }
done
echo "demo host: 10 screenshots, a seeded store and the viewer's drawing log in $out"
