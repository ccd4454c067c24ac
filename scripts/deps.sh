#!/usr/bin/env bash
# Installs the Debian packages Rotorfall needs to build, test and play.
# As root: apt-get installs what is missing. Otherwise: prints the exact
# command to run and exits 1. Packages already installed are left alone.
#   scripts/deps.sh          the native build, its tests, the window and the page
#   scripts/deps.sh --arm    also the ARM cross builds (scripts/test-arm.sh)
#
# This list is the one place that names the packages; keep it complete.
set -euo pipefail
arm=0
[[ "${1:-}" == "--arm" ]] && arm=1

PACKAGES=(
  # build, and the compiler cache the scripts use
  cmake make g++ pkg-config ccache
  # engine: fonts, frame sheets, pictures (read by libpng and libjpeg-turbo; stb writes the
  # asset generator's pictures)
  libfreetype-dev libtinyxml2-dev libpng-dev libjpeg62-turbo-dev libstb-dev
  # the save file's checksum (crc32)
  zlib1g-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # the desktop window, its pictures, text and sound
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  # the asset generator: drawing, mp3 encoding and decoding, fonts
  libcairo2-dev libmp3lame-dev libmpg123-dev fonts-comic-neue fonts-wqy-microhei imagemagick
  # the asset generator cuts the phone's Chinese face down to the letters of its texts
  libharfbuzz-dev
  # window tests without a display
  xvfb xauth
  # the window title test reads the window tree
  x11-utils
  # the Android bridge against a JVM; its OpenGL ES canvas on an offscreen EGL context (Mesa);
  # the Android log library for Linux
  openjdk-17-jdk-headless libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri android-liblog-dev
  # the sanitizer build and fuzzing
  clang-14 libclang-rt-14-dev
  # the phone app's checks: its manifest linked against the framework's resources,
  # the module compiled as the NDK would (libc++, the archiver, the arm64 C headers)
  aapt android-framework-res libc++-14-dev libc++abi-14-dev llvm-14 libc6-dev-arm64-cross
  # the install test: menu entry and metainfo validators, the Debian package
  desktop-file-utils appstream dpkg-dev
  # scripts/package.sh holds the package to lintian
  lintian
  # the browser build and its test in headless Chromium
  emscripten chromium nodejs xz-utils
)
# npm from Debian, unless the installed node already brings its own npm
# (Debian's npm cannot be installed beside such a node).
command -v npm >/dev/null || PACKAGES+=(npm)

# The ARM cross builds: compilers, the emulator that runs their tests, and the
# target's own libraries from Debian's multiarch archive.
ARM_ARCHES=(arm64 armhf)
if [[ $arm -eq 1 ]]; then
  PACKAGES+=(qemu-user g++-aarch64-linux-gnu g++-arm-linux-gnueabihf)
  for a in "${ARM_ARCHES[@]}"; do
    PACKAGES+=("libc6:$a" "libstdc++6:$a" "libfreetype-dev:$a" "libtinyxml2-dev:$a"
               "libgtest-dev:$a" "libgmock-dev:$a" "zlib1g-dev:$a"
               "libpng-dev:$a" "libjpeg62-turbo-dev:$a")
  done
fi
new_arches=()
if [[ $arm -eq 1 ]]; then
  for a in "${ARM_ARCHES[@]}"; do
    dpkg --print-foreign-architectures | grep -qx "$a" || new_arches+=("$a")
  done
fi

# A name without ":ARCH" means the machine's own architecture (or "all"); with
# foreign architectures added, dpkg lists one status line per architecture.
native=$(dpkg --print-architecture)
missing=()
for p in "${PACKAGES[@]}"; do
  want="($native|all)"
  [[ "$p" == *:* ]] && want="${p#*:}"
  dpkg-query -W -f='${Status} ${Architecture}\n' "$p" 2>/dev/null |
    grep -Eqx "install ok installed $want" || missing+=("$p")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

if [[ $(id -u) -ne 0 ]]; then
  echo "Rotorfall needs these Debian packages. Install them with:" >&2
  for a in "${new_arches[@]}"; do echo "  sudo dpkg --add-architecture $a" >&2; done
  [[ ${#new_arches[@]} -gt 0 ]] && echo "  sudo apt-get update" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "deps.sh: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
for a in "${new_arches[@]}"; do dpkg --add-architecture "$a"; done
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
