#!/usr/bin/env bash
# Unpacks Debian's pugixml source package where the store's build looks for it (never committed).
# Non-interactive and idempotent: get-pugixml.sh [DIR], DIR defaults to /usr/local/src/pugixml.
set -euo pipefail
exec bash "$(dirname "$0")/../../scripts/get-debian-source.sh" pugixml "${1:-/usr/local/src/pugixml}" src/pugixml.cpp
