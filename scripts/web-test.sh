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
# The desktop's picture of the entry scene, for the test to hold the page's
# against (when the native game and a display, real or virtual, are here).
desktop_shot=""
game="$native/app/rotorfall"
if [[ -x "$game" ]]; then
  run=()
  if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
    run=(xvfb-run -a -s "-screen 0 1280x720x24")
  fi
  rm -f "$web/desktop-entry.png" "$web/desktop-entry-save.txt"
  printf 'at 30 screenshot %s\nat 31 quit\n' "$web/desktop-entry.png" >"$web/desktop-entry.txt"
  if "${run[@]}" "$game" --fast --seed 7 --lang en --save "$web/desktop-entry-save.txt" \
       --script "$web/desktop-entry.txt" >/dev/null 2>&1 && [[ -f "$web/desktop-entry.png" ]]; then
    desktop_shot="$web/desktop-entry.png"
  fi
fi
[[ -n "$desktop_shot" ]] || echo "web-test.sh: no desktop picture to compare the page's look with" >&2

echo "== $web: end-to-end test in headless Chromium" >&2
NODE_PATH="$web/node/node_modules" node tests/web/e2e.mjs "$page" "$web/web-e2e-battle.png" $desktop_shot
