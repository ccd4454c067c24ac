#!/usr/bin/env bash
# Installs the Debian packages Rotorfall needs to build, test and play.
# As root: apt-get installs what is missing. Otherwise: prints the exact
# command to run and exits 1. Packages already installed are left alone.
#
# This list is the one place that names the packages; keep it complete.
set -euo pipefail

PACKAGES=(
  # build
  cmake make g++ pkg-config
  # engine: fonts, frame sheets, pictures
  libfreetype-dev libtinyxml2-dev libstb-dev
  # the save file's checksum (crc32)
  zlib1g-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # the desktop window, its pictures, text and sound
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  # the asset generator: drawing, mp3 encoding and decoding, fonts
  libcairo2-dev libmp3lame-dev libmpg123-dev fonts-comic-neue fonts-wqy-microhei imagemagick
  # window tests without a display
  xvfb xauth
  # the Android bridge against a JVM; its OpenGL ES canvas on an offscreen EGL context (Mesa)
  openjdk-17-jdk-headless libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  # the sanitizer build and fuzzing
  clang-14 libclang-rt-14-dev
  # the install test: menu entry and metainfo validators, the Debian package
  desktop-file-utils appstream dpkg-dev
  # the browser build and its test in headless Chromium
  emscripten chromium nodejs xz-utils
)
# npm from Debian, unless the installed node already brings its own npm
# (Debian's npm cannot be installed beside such a node).
command -v npm >/dev/null || PACKAGES+=(npm)

missing=()
arch=$(dpkg --print-architecture)
for p in "${PACKAGES[@]}"; do
  # This machine's own architecture first: other architectures' copies of a
  # library may be installed beside it (the cross builds' sysroots).
  status=$(dpkg-query -W -f='${Status}' "$p:$arch" 2>/dev/null || dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

if [[ $(id -u) -ne 0 ]]; then
  echo "Rotorfall needs these Debian packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "deps.sh: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
