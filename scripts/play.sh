#!/usr/bin/env bash
# Sets up, builds and plays Rotorfall in a window. Arguments go to the game,
# e.g. scripts/play.sh --lang zh --save /tmp/try.txt
#   scripts/play.sh --web [PORT]   builds the browser page and serves it on
#                                  http://127.0.0.1:PORT/ (default 8080)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
source scripts/lib/common.sh
jobs=$(rotorfall_jobs)
if [[ "${1:-}" == "--web" ]]; then
  # The browser build, served on this machine only: open the printed address.
  port="${2:-8080}"
  page=$(scripts/web-build.sh build-web build | tail -1)
  echo "Rotorfall in the browser: http://127.0.0.1:$port/  (Ctrl-C stops the server)" >&2
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$page"
fi
cmake -S . -B build -G "Unix Makefiles" >/dev/null
cmake --build build -j "$jobs" --target rotorfall
exec build/app/rotorfall "$@"
