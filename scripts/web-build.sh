#!/usr/bin/env bash
# Builds Rotorfall for the browser: the asset tree in a native build, FreeType
# and tinyxml2 for emscripten (scripts/web-deps.sh), then the page in
# WEB_DIR/page (index.html, rotorfall-page.js, rotorfall.js, rotorfall.wasm,
# rotorfall.data).
#   scripts/web-build.sh [WEB_DIR [NATIVE_DIR]]     default build-web, build
set -euo pipefail
cd "$(dirname "$0")/.."
web=$(realpath -m "${1:-build-web}")
native=$(realpath -m "${2:-build}")
source scripts/lib/common.sh
jobs=$(rotorfall_jobs)

for tool in emcc emcmake npm node; do
  command -v "$tool" >/dev/null || { echo "web-build.sh: $tool is missing (scripts/deps.sh installs it)" >&2; exit 1; }
done

echo "== $native: the asset tree" >&2
if [[ "$native" == "$PWD/build" ]]; then
  rotorfall_native_assets "$jobs"
else
  cmake -S . -B "$native" -G "Unix Makefiles" >/dev/null
  cmake --build "$native" -j "$jobs" --target assets >&2
fi

scripts/web-deps.sh "$web" >/dev/null

# emscripten's optimizing step needs acorn, which Debian's package leaves out.
if [[ ! -d "$web/node/node_modules/acorn" ]]; then
  echo "== npm: acorn for emscripten" >&2
  npm install --prefix "$web/node" --no-audit --no-fund --silent acorn@8.19.2 >&2
fi
export NODE_PATH="$web/node/node_modules${NODE_PATH:+:$NODE_PATH}"

echo "== $web: the page" >&2
emcmake cmake -S . -B "$web" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
  -DROTORFALL_WEB_ASSETS="$native/assets" >/dev/null
cmake --build "$web" -j "$jobs" >&2
echo "$web/page"
