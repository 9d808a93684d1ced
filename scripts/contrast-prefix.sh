#!/usr/bin/env bash
# Makes a private 96 DPI prefix with the system's high-contrast mode on:
# contrast-prefix.sh DIR null|x11 [black|yellow]
# Wine 8 neither keeps nor reports the mode through SystemParametersInfo (SPI_GETHIGHCONTRAST answers
# off with no scheme, SPI_SETHIGHCONTRAST fails with error 1439): the mode is set where Windows keeps
# it, HKCU\Control Panel\Accessibility\HighContrast "Flags" (127: on), and the colours of a scheme
# under HKCU\Control Panel\Colors, which Wine reads when a session starts: "High Contrast Black"
# (white text on black, the default) or "High Contrast #1" (yellow text on black), whose smoothed
# text has no neutral grey in it, so that a grey of the dark look on the screen cannot be a text's
# edge (Wine smooths text whatever FontSmoothing says). Leaves no Wine session running.
set -euo pipefail
source "$(dirname "$0")/env.sh"
dir="$1"; driver="$2"; scheme="${3:-black}"
bash "$ROOT/scripts/dpi-prefix.sh" "$dir" "$driver" 96
stamp="$dir/.dovaroz-contrast-$scheme-1"
[ -f "$stamp" ] && exit 0
export WINEPREFIX="$(realpath "$dir")"
{
  printf 'Windows Registry Editor Version 5.00\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\Control Panel\\Accessibility\\HighContrast]\r\n'
  name="High Contrast Black"; [ "$scheme" = yellow ] && name="High Contrast #1"
  printf '"Flags"="127"\r\n"High Contrast Scheme"="%s"\r\n\r\n' "$name"
  printf '[HKEY_CURRENT_USER\\Control Panel\\Colors]\r\n'
  # The yellow scheme differs in its texts, highlight and links.
  yellow='s/^(ButtonText|WindowText|MenuText|InfoText|TitleText) .*/\1 255 255 0/;
          s/^(Hilight|MenuHilight|ActiveTitle|GradientActiveTitle) .*/\1 0 0 255/; s/^HilightText .*/HilightText 255 255 255/;
          s/^HotTrackingColor .*/HotTrackingColor 0 255 255/'
  [ "$scheme" = yellow ] || yellow=''
  sed -E "$yellow" <<'COLOURS' | while read -r entry rgb; do printf '"%s"="%s"\r\n' "$entry" "$rgb"; done
ActiveBorder 255 255 0
ActiveTitle 26 235 255
AppWorkSpace 0 0 0
Background 0 0 0
ButtonAlternateFace 0 0 0
ButtonDkShadow 255 255 255
ButtonFace 0 0 0
ButtonHilight 255 255 255
ButtonLight 255 255 255
ButtonShadow 255 255 255
ButtonText 255 255 255
GradientActiveTitle 26 235 255
GradientInactiveTitle 0 0 0
GrayText 63 242 63
Hilight 26 235 255
HilightText 0 0 0
HotTrackingColor 255 255 0
InactiveBorder 255 255 255
InactiveTitle 0 0 0
InactiveTitleText 63 242 63
InfoText 255 255 255
InfoWindow 0 0 0
Menu 0 0 0
MenuBar 0 0 0
MenuHilight 26 235 255
MenuText 255 255 255
Scrollbar 0 0 0
TitleText 0 0 0
Window 0 0 0
WindowFrame 255 255 255
WindowText 255 255 255
COLOURS
} > "$WINEPREFIX/contrast.reg"
import_registry "$WINEPREFIX/contrast.reg"
rm -f "$dir"/.dovaroz-contrast-*
touch "$stamp"
