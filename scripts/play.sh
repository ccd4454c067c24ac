#!/usr/bin/env bash
# Sets up, builds and plays Rotorfall in a window. Arguments go to the game,
# e.g. scripts/play.sh --lang zh --save /tmp/try.txt
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G "Unix Makefiles" >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 4)" --target rotorfall
exec build/tools/runner/rotorfall "$@"
