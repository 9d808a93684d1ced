#!/usr/bin/env bash
# Unpacks one of Debian's source packages (with Debian's patches) into a folder outside the
# repository, for a build that compiles it with this project's toolchain; never committed.
# Non-interactive and idempotent: get-debian-source.sh PACKAGE DEST MARKER, where MARKER is a file
# below DEST whose presence means the source is already there.
set -euo pipefail
package="$1"; dest="$2"; marker="$3"
[ -f "$dest/$marker" ] && exit 0
sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
# apt-get source needs deb-src entries: derive them from the machine's own binary sources.
if ! apt-get source --print-uris -qq "$package" >/dev/null 2>&1; then
  list=/etc/apt/sources.list.d/dovaroz-deb-src.sources
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $sudo_cmd tee "$list" >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $sudo_cmd tee "${list%.sources}.list" >/dev/null
  fi
  $sudo_cmd apt-get update -qq
fi
dpkg-query -W -f='${Status}' dpkg-dev 2>/dev/null | grep -q 'install ok installed' ||
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends dpkg-dev >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get source -qq --download-only "$package" >/dev/null 2>&1 &&
  dpkg-source -x --no-check ./"${package}"_*.dsc "$package" >/dev/null 2>&1)
$sudo_cmd mkdir -p "$(dirname "$dest")"
$sudo_cmd rm -rf "$dest"
$sudo_cmd cp -r "$work/$package" "$dest"
echo "$package: source unpacked in $dest"
