#!/usr/bin/env bash
# Remakes packaging/screenshot.png, the picture the metainfo shows: the
# window under a virtual display, the autopilot in the first battle.
#   scripts/screenshot.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
game=$(find "$build" -name rotorfall -type f -perm -u+x | head -n 1)
[[ -n "$game" ]] || { echo "screenshot.sh: no rotorfall in $build (build it first)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sed "s|SHOT|$work/shot.png|" packaging/screenshot.txt > "$work/script.txt"
xvfb-run -a -s "-screen 0 1280x720x24" \
  "$game" --bot --seed 11 --size 1136x640 --save "$work/store.txt" --script "$work/script.txt" >/dev/null
cp "$work/shot.png" packaging/screenshot.png
echo "screenshot.sh: packaging/screenshot.png"
