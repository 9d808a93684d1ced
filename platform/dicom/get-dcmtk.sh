#!/usr/bin/env bash
# Unpacks Debian's DCMTK source package where the viewer's build looks for it (never committed).
# Non-interactive and idempotent: get-dcmtk.sh [DIR], DIR defaults to /usr/local/src/dcmtk.
set -euo pipefail
exec bash "$(dirname "$0")/../../scripts/get-debian-source.sh" dcmtk "${1:-/usr/local/src/dcmtk}" dcmdata/libsrc/dcfilefo.cc
