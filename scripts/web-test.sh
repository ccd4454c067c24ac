#!/usr/bin/env bash
# Builds the browser page (scripts/web-build.sh) and plays it end to end in
# headless Chromium through playwright-core (installed from npm into the
# build tree). scripts/test.sh runs this after ctest when emscripten and
# chromium are installed.
#   scripts/web-test.sh [WEB_DIR [NATIVE_DIR]]     default build-web, build
set -euo pipefail
cd "$(dirname "$0")/.."
web=$(realpath -m "${1:-build-web}")
native=$(realpath -m "${2:-build}")

page=$(scripts/web-build.sh "$web" "$native" | tail -1)
if [[ ! -d "$web/node/node_modules/playwright-core" ]]; then
  echo "== npm: playwright-core for the browser test" >&2
  npm install --prefix "$web/node" --no-audit --no-fund --silent playwright-core@1.66.1 >&2
fi
echo "== $web: end-to-end test in headless Chromium" >&2
NODE_PATH="$web/node/node_modules" node tests/web/e2e.mjs "$page" "$web/web-e2e-battle.png"
