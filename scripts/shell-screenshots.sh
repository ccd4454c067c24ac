#!/usr/bin/env bash
# Pictures of the window's pause menu (in a battle) and its settings panel,
# in English and in Chinese, at 1136x640 and at 4:3 (853x640), under a
# virtual display. Not part of the test command; for looking at.
#   scripts/shell-screenshots.sh [BUILD_DIR [OUT_DIR]]   default build, BUILD_DIR/shell-screenshots
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
out=$(realpath -m "${2:-$build/shell-screenshots}")
game="$build/app/rotorfall"
[[ -x "$game" ]] || { echo "shell-screenshots.sh: no $game (build it first)" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run=()
[[ -n "${DISPLAY:-}" ]] || run=(xvfb-run -a -s "-screen 0 1280x720x24")

for lang in en zh; do
  pic=$([[ $lang == zh ]] && echo cn || echo en)
  for size in 1136x640 853x640; do
    # A battle flown by the autopilot; Esc opens the menu over it, Enter on
    # its second item opens the settings.
    cat >"$work/script.txt" <<SCRIPT
at 10 press btn_resume_$pic.png
at 300 key Escape
at 302 screenshot $out/pause-menu-$lang-$size.png
at 303 key Down
at 304 key Return
at 306 screenshot $out/settings-$lang-$size.png
SCRIPT
    rm -f "$work"/store.txt*
    env SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/config" "${run[@]}" "$game" --fast --bot --seed 5 \
      --lang "$lang" --size "$size" --save "$work/store.txt" --script "$work/script.txt" >/dev/null
  done
done
ls "$out"/*.png
