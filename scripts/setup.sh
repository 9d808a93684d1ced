#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12, once. Safe to run again.
set -euo pipefail
packages=(cmake ninja-build g++-mingw-w64-i686-posix googletest wine wine32:i386 fonts-wine
          fonts-wqy-microhei xvfb xauth imagemagick libxml2-utils e2fsprogs python3-pydicom python3-numpy nsis
          dpkg-dev libz-mingw-w64-dev mingw-w64-tools
          # The viewer's reference decoders and the tools that make its compressed test files.
          libgdcm-tools python3-gdcm python3-pil dcmtk libopenjp2-tools)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo_cmd dpkg --add-architecture i386
  fi
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
# Debian's pugixml source package, compiled into the settings store at build time (never committed).
bash "$(dirname "$0")/../platform/store/get-pugixml.sh"
# Debian's DCMTK source package, built into the build folder for the demo host's viewer (never
# committed). It needs the toolchain, CMake, Wine (its configure runs small test programs), mingw's
# zlib and dpkg-dev (to unpack it).
bash "$(dirname "$0")/../platform/dicom/get-dcmtk.sh"
# Debian's OpenJPEG source package, built the same way for the viewer's JPEG 2000 decoder.
bash "$(dirname "$0")/../platform/dicom/get-openjpeg.sh"
