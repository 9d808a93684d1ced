#!/usr/bin/env bash
# Unpacks Debian's OpenJPEG source package where the viewer's build looks for it (never committed).
# Non-interactive and idempotent: get-openjpeg.sh [DIR], DIR defaults to /usr/local/src/openjpeg2.
set -euo pipefail
exec bash "$(dirname "$0")/../../scripts/get-debian-source.sh" openjpeg2 "${1:-/usr/local/src/openjpeg2}" src/lib/openjp2/openjpeg.h
