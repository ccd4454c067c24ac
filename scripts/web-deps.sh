#!/usr/bin/env bash
# Builds the C/C++ libraries the engine links, FreeType, tinyxml2, zlib, libpng
# and libjpeg-turbo, with emscripten for the browser build: Debian's own sources of the versions the
# native build uses, fetched with apt-get source through a private source
# list (the system's apt configuration is left alone), unpacked and built
# once, cached in the build tree.
#   scripts/web-deps.sh [BUILD_DIR]     default build-web
# Leaves BUILD_DIR/thirdparty/install/{include,lib}; prints that folder.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/common.sh
jobs=$(rotorfall_jobs)
build=$(realpath -m "${1:-build-web}")
top="$build/thirdparty"
prefix="$top/install"
have_all() {
  local lib
  for lib in freetype tinyxml2 z png jpeg; do [[ -f "$prefix/lib/lib$lib.a" ]] || return 1; done
}
if have_all; then
  echo "$prefix"
  exit 0
fi
for tool in emcc emcmake emar apt-get; do
  command -v "$tool" >/dev/null || { echo "web-deps.sh: $tool is missing (scripts/deps.sh installs it)" >&2; exit 1; }
done

apt="$top/apt"
mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$top/src" "$prefix/include" "$prefix/lib"
# The suites the system itself uses, as source suites.
suite=$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-bookworm}")
cat >"$apt/sources.list" <<EOF
deb-src http://deb.debian.org/debian $suite main
deb-src http://deb.debian.org/debian $suite-updates main
deb-src http://deb.debian.org/debian-security $suite-security main
EOF
opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/none"
      -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "APT::Sandbox::User=root")

fetch() { # package: leaves the unpacked upstream tree in $top/src/<package>
  local pkg="$1"
  [[ -d "$top/src/$pkg" ]] && return 0
  # The newest version first; a mirror may lack a security update's files,
  # then the release's own version.
  (cd "$top/src" && { apt-get "${opts[@]}" -q source --download-only "$pkg" >&2 ||
                      apt-get "${opts[@]}" -q source --download-only "$pkg/$suite" >&2; })
  local orig
  orig=$(ls "$top/src/${pkg}_"*.orig.tar.* | grep -v -- '-ft2\|\.asc$' | head -1)
  mkdir -p "$top/src/$pkg.tmp"
  tar -xf "$orig" -C "$top/src/$pkg.tmp" --strip-components=1
  mv "$top/src/$pkg.tmp" "$top/src/$pkg"
}

echo "web-deps.sh: fetching Debian's sources of freetype, tinyxml2, zlib, libpng and libjpeg-turbo" >&2
apt-get "${opts[@]}" -q update >&2
fetch freetype
fetch tinyxml2
fetch zlib
fetch libpng1.6
fetch libjpeg-turbo

# Each library is built once; a tree made before zlib was needed gets only zlib.
if [[ ! -f "$prefix/lib/libz.a" ]]; then
  echo "web-deps.sh: building zlib" >&2
  # With its names prefixed (z_crc32, ...): FreeType carries a copy of a few
  # zlib functions of its own under the plain names, and zlib's message table
  # under the name zlib's own has (z_errmsg), which is renamed here.
  objs=()
  for f in adler32 compress crc32 deflate infback inffast inflate inftrees trees uncompr zutil; do
    emcc -O2 -DZ_PREFIX -Dz_errmsg=z_zlib_errmsg -c "$top/src/zlib/$f.c" -o "$top/zlib-$f.o"
    objs+=("$top/zlib-$f.o")
  done
  emar rcs "$prefix/lib/libz.a" "${objs[@]}"
  cp "$top/src/zlib/zlib.h" "$top/src/zlib/zconf.h" "$prefix/include/"
fi
# The picture decoders: libpng on the prefixed zlib, libjpeg-turbo without
# its SIMD code (there is none for WebAssembly), told the size of size_t
# (emscripten's run of CMake's size check answers 9).
if [[ ! -f "$prefix/lib/libpng.a" ]]; then
  echo "web-deps.sh: building libpng" >&2
  cp "$top/src/libpng1.6/scripts/pnglibconf.h.prebuilt" "$top/src/libpng1.6/pnglibconf.h"
  objs=()
  for f in png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans \
           pngwio pngwrite pngwtran pngwutil; do
    emcc -O2 -DZ_PREFIX -I"$prefix/include" -c "$top/src/libpng1.6/$f.c" -o "$top/png-$f.o"
    objs+=("$top/png-$f.o")
  done
  emar rcs "$prefix/lib/libpng.a" "${objs[@]}"
  cp "$top/src/libpng1.6/png.h" "$top/src/libpng1.6/pngconf.h" "$top/src/libpng1.6/pnglibconf.h" "$prefix/include/"
fi
if [[ ! -f "$prefix/lib/libjpeg.a" ]]; then
  echo "web-deps.sh: building libjpeg-turbo" >&2
  emcmake cmake -S "$top/src/libjpeg-turbo" -B "$top/jpeg-build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF -DHAVE_SIZE_T=TRUE -DSIZE_T=4 >&2
  cmake --build "$top/jpeg-build" -j "$jobs" --target jpeg-static >&2
  cp "$top/jpeg-build/libjpeg.a" "$prefix/lib/"
  cp "$top/src/libjpeg-turbo/jpeglib.h" "$top/src/libjpeg-turbo/jmorecfg.h" "$top/src/libjpeg-turbo/jerror.h" \
     "$top/jpeg-build/jconfig.h" "$prefix/include/"
fi
if [[ -f "$prefix/lib/libfreetype.a" && -f "$prefix/lib/libtinyxml2.a" ]]; then
  echo "$prefix"
  exit 0
fi

echo "web-deps.sh: building tinyxml2" >&2
em++ -O2 -std=c++17 -c "$top/src/tinyxml2/tinyxml2.cpp" -o "$top/tinyxml2.o"
emar rcs "$prefix/lib/libtinyxml2.a" "$top/tinyxml2.o"
cp "$top/src/tinyxml2/tinyxml2.h" "$prefix/include/"

echo "web-deps.sh: building freetype" >&2
# Only what reading TrueType fonts needs: no compressed fonts, no PNG glyphs,
# no shaping library (the engine lays text out itself).
emcmake cmake -S "$top/src/freetype" -B "$top/freetype-build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON >&2
cmake --build "$top/freetype-build" -j "$jobs" >&2
cmake --install "$top/freetype-build" >&2
echo "$prefix"
