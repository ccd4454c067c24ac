#!/usr/bin/env bash
# Configures the project for the phone with an NDK-like toolchain
# (cmake/ndk-like-aarch64.cmake) and compiles the module and what it links,
# FreeType, tinyxml2, libpng and libjpeg-turbo from Debian's own sources of them through the NDK
# build's FetchContent recipe (cmake/AndroidDependencies.cmake), as far as a
# machine without bionic allows: every object is compiled against glibc's
# arm64 headers and libc++, which catches headers and calls bionic lacks
# less well than bionic would, and nothing is linked. Says where it stops.
#   ndk-like-compile.sh SOURCE_DIR WORK_DIR ASSET_DIR [DEBIAN_SOURCES_DIR]
set -euo pipefail
src=$(realpath "$1"); work=$(realpath -m "$2"); assets=$(realpath -m "$3"); debian=$(realpath -m "${4:-$work/src}")
jobs=$(nproc 2>/dev/null || echo 2); (( jobs > 6 )) && jobs=6 # a test among others
sysroot="$work/sysroot"
mkdir -p "$work"

# The sysroot: Debian's arm64 C library headers, libc++'s, and the platform
# headers the module includes (all but the C library's are plain headers).
rm -rf "$sysroot"; mkdir -p "$sysroot/usr/include" "$sysroot/usr/lib"
for e in /usr/aarch64-linux-gnu/include/*; do [[ $(basename "$e") == c++ ]] || ln -s "$e" "$sysroot/usr/include/"; done
ln -s /usr/lib/llvm-14/include/c++ "$sysroot/usr/include/c++"
for h in GLES2 GLES3 KHR EGL zlib.h zconf.h; do ln -s "/usr/include/$h" "$sysroot/usr/include/$h"; done
ln -s /usr/include/android/android "$sysroot/usr/include/android"
jdk=$(dirname "$(dirname "$(readlink -f "$(command -v javac)")")")
ln -s "$jdk/include/jni.h" "$sysroot/usr/include/jni.h"
ln -s "$jdk/include/linux/jni_md.h" "$sysroot/usr/include/jni_md.h"
ln -s /usr/lib/aarch64-linux-gnu/libz.so "$sysroot/usr/lib/libz.so"

# Debian's sources of FreeType and tinyxml2 (fetched once with apt-get source
# through a private source list; the system's apt setup is left alone).
fetch() {
  local pkg="$1"
  [[ -n "$(ls -A "$debian/$pkg" 2>/dev/null)" ]] && return 0
  rm -rf "$debian/$pkg"
  # The browser build fetches the same sources (scripts/web-deps.sh).
  if [[ -d "$src/build-web/thirdparty/src/$pkg" ]]; then
    mkdir -p "$debian" && ln -sfn "$src/build-web/thirdparty/src/$pkg" "$debian/$pkg"
    return 0
  fi
  local apt="$work/apt" suite
  suite=$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-bookworm}")
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$debian"
  printf 'deb-src http://deb.debian.org/debian %s main\ndeb-src http://deb.debian.org/debian-security %s-security main\n' \
    "$suite" "$suite" >"$apt/sources.list"
  local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/none"
              -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "APT::Sandbox::User=root")
  [[ -f "$apt/updated" ]] || { apt-get "${opts[@]}" -q update >&2 && touch "$apt/updated"; }
  (cd "$debian" && apt-get "${opts[@]}" -q source --download-only "$pkg" >&2)
  local orig
  orig=$(ls "$debian/${pkg}_"*.orig.tar.* | grep -v -- '-ft2\|\.asc$' | head -1)
  mkdir -p "$debian/$pkg.tmp"
  tar -xf "$orig" -C "$debian/$pkg.tmp" --strip-components=1
  mv "$debian/$pkg.tmp" "$debian/$pkg"
}
if ! { fetch freetype && fetch tinyxml2 && fetch libpng1.6 && fetch libjpeg-turbo; }; then
  echo "ndk-like-compile: skipped: Debian's sources of freetype, tinyxml2, libpng and libjpeg-turbo cannot be had here" >&2
  exit 77
fi

build="$work/build"
cmake -S "$src" -B "$build" -G "Unix Makefiles" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/ndk-like-aarch64.cmake" \
  -DROTORFALL_NDK_LIKE_SYSROOT="$sysroot" -DCMAKE_BUILD_TYPE=Release \
  -DROTORFALL_DESKTOP=OFF -DROTORFALL_TESTS=OFF -DROTORFALL_BENCH=OFF -DROTORFALL_ASSETS=OFF \
  -DROTORFALL_ASSET_DIR="$assets" -DFETCHCONTENT_FULLY_DISCONNECTED=ON \
  -DFETCHCONTENT_SOURCE_DIR_FREETYPE="$debian/freetype" -DFETCHCONTENT_SOURCE_DIR_TINYXML2="$debian/tinyxml2" \
  -DFETCHCONTENT_SOURCE_DIR_LIBPNG="$debian/libpng1.6" -DFETCHCONTENT_SOURCE_DIR_LIBJPEG_TURBO="$debian/libjpeg-turbo" \
  >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log" >&2; echo "ndk-like-compile: the configure failed" >&2; exit 1; }
cmake --build "$build" -j "$jobs" --target rotorfall_module_objects >"$work/compile.log" 2>&1 ||
  { grep -E "error|Error" "$work/compile.log" | head -40 >&2; echo "ndk-like-compile: a source does not compile" >&2; exit 1; }
objects=$(find "$build" -name '*.o' | wc -l)
# The link needs bionic's start files and libraries, which only the NDK has.
if cmake --build "$build" --target rotorfall_module >"$work/link.log" 2>&1; then
  echo "ndk-like-compile: $objects objects compiled, and the module linked"
else
  echo "ndk-like-compile: $objects objects compiled (module, engine, game, FreeType, tinyxml2, libpng, libjpeg-turbo); stops at the link" \
       "(no arm64 linker here, nor bionic's start files and libraries): $(grep -v -m1 -E '^\[|make' "$work/link.log")"
fi
