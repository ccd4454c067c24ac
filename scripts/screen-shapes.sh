#!/usr/bin/env bash
# Contact sheets of every screen at every phone and tablet shape: the window
# (under a virtual display when there is none) plays its way to each screen at
# 5:4 to 21:9, 320, 640 and 1440 points high, and takes a screenshot of each;
# one sheet per height puts them side by side, a screen per row.
#
#   scripts/screen-shapes.sh [BUILD_DIR] [OUT_DIR]
#
# BUILD_DIR defaults to build/ (built here first), OUT_DIR to
# BUILD_DIR/screen-shapes/: the sheets are OUT_DIR/screen-shapes-<H>.png, the
# single shots OUT_DIR/shots/.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
out=${2:-$build/screen-shapes}

if [[ -z "${DISPLAY:-}" ]]; then
  command -v xvfb-run >/dev/null || { echo "screen-shapes: no display and no xvfb-run" >&2; exit 1; }
  # Large enough for the widest window (21:9 at 1440 points).
  exec xvfb-run -a -s "-screen 0 3400x1500x24" "$0" "$build" "$out"
fi

[[ -f "$build/CMakeCache.txt" ]] || cmake -S . -B "$build" >/dev/null
source scripts/lib/common.sh
jobs=$(rotorfall_jobs)
cmake --build "$build" -j "$jobs" --target rotorfall assets >/dev/null
game="$build/app/rotorfall"
shots="$out/shots"
work_root="$out/work"
rm -rf "$shots" "$work_root"
mkdir -p "$shots" "$work_root"

shapes=("5:4 1.25" "4:3 1.3333333" "16:10 1.6" "16:9 1.7777778" "18:9 2" "19.5:9 2.1666667" "20:9 2.2222222"
        "21:9 2.3333333")
heights=(320 640 1440)

# A save holding checked values (each with the checksum the game verifies).
write_save() { # FILE KEY=VALUE...
  python3 - "$@" <<'PY'
import sys
path, pairs = sys.argv[1], [a.split("=", 1) for a in sys.argv[2:]]
def term(m, a, v, s):
    n = (m * v + s + a) & 0xFFFFFFFF
    return n - (1 << 32) if n >= 1 << 31 else n
with open(path, "w") as f:
    f.write("rotorfall-store 1\n")
    for key, value in sorted(pairs):
        v = int(value)
        s = sum(b - 256 if b > 127 else b for b in key.encode())
        f.write(f"i\t{key}\t{v}\n")
        f.write(f"s\t{key}_checksum\trf_{term(40503, 1013, v, s)}_hl_{term(69069, 7717, v, s)}"
                f"_kx_{term(1103515, 31337, v, s)}\n")
PY
}

# The first frame whose step has put the result screen up, for a script run
# from a save (both given), found with headless runs of growing length.
result_frame() { # WORK SCRIPT SAVE SIZE
  local lo=1 hi=20000 mid
  while ((lo < hi)); do
    mid=$(((lo + hi) / 2))
    cp "$3" "$1/probe.save"
    if grep -v screenshot "$2" | "$game" --headless --seed 1 --size "$4" --save "$1/probe.save" \
        --frames "$mid" --script - 2>/dev/null | grep -q "function showAds2() was called"; then
      hi=$mid
    else
      lo=$((mid + 1))
    fi
  done
  echo "$lo"
}

# Plays SCRIPT in the window from a copy of SAVE; the script's screenshot
# lines name their files relative to the shots folder.
play() { # WORK SCRIPT SAVE SIZE
  cp "$3" "$1/play.save"
  "$game" --fast --seed 1 --size "$4" --save "$1/play.save" --script "$2" >/dev/null 2>"$1/play.err" || {
    echo "screen-shapes: the window failed at $4:" >&2
    cat "$1/play.err" >&2
    return 1
  }
}

# Every shot of one shape at one height, in a work folder of its own.
shape_shots() { # NAME RATIO HEIGHT
  local name=$1 ratio=$2 h=$3 tag=${1/:/x} w size f
  local work="$work_root/$tag-$h"
  mkdir -p "$work"
  w=$(awk -v h="$h" -v r="$ratio" 'BEGIN { printf "%d", h * r + 0.5 }')
  size="${w}x${h}"
  shot() { echo "$shots/$1-$tag-$h.png"; }

  # From a fresh install: the title, both ends of the level select, the
  # store and the upgrade screen with their failed purchases, the battle
  # with a locked button pressed, and the first result (a new best).
  write_save "$work/fresh.save"
  {
    echo "at 5 screenshot $(shot 01-title)"
    echo "at 6 press btn_start_en.png"
    echo "at 45 screenshot $(shot 02-levels-first)"
    for f in $(seq 46 58); do echo "at $f press nextPage.png"; done
    echo "at 95 screenshot $(shot 03-levels-last)"
    echo "at 96 press btn_back_en.png"
    echo "at 100 press btn_store_en.png"
    echo "at 105 screenshot $(shot 04-store)"
    echo "at 106 press next.png"
    echo "at 107 press btn_buy_en.png"
    echo "at 110 screenshot $(shot 05-store-not-enough)"
    echo "at 111 press last.png"
    echo "at 112 press btn_upgrade_en.png"
    echo "at 115 press btn_upgrade_en.png"
    echo "at 118 screenshot $(shot 06-upgrade-not-enough)"
    echo "at 119 press btn_back_en.png"
    echo "at 120 press btn_back_en.png"
    echo "at 121 press btn_resume_en.png"
    echo "at 125 press btn_lock.png"
    echo "at 130 screenshot $(shot 08-battle)"
  } >"$work/a.txt"
  f=$(result_frame "$work" "$work/a.txt" "$work/fresh.save" "$size")
  printf 'at %d screenshot %s\nat %d quit\n' $((f + 10)) "$(shot 10-result-new-best)" $((f + 11)) >>"$work/a.txt"
  play "$work" "$work/a.txt" "$work/fresh.save" "$size"

  # A hangar at the top level, and a battle that sets no new best.
  write_save "$work/top.save" level_of_0=39 GOLD_NUM=987654 KEY_BEST=963100 KEY_TOTAL=8812345
  {
    echo "at 5 press btn_store_en.png"
    echo "at 6 press btn_upgrade_en.png"
    echo "at 10 screenshot $(shot 07-upgrade-top)"
    echo "at 11 press btn_back_en.png"
    echo "at 12 press btn_back_en.png"
    echo "at 13 press btn_resume_en.png"
  } >"$work/b.txt"
  f=$(result_frame "$work" "$work/b.txt" "$work/top.save" "$size")
  printf 'at %d screenshot %s\nat %d quit\n' $((f + 10)) "$(shot 09-result-loss)" $((f + 11)) >>"$work/b.txt"
  play "$work" "$work/b.txt" "$work/top.save" "$size"
}

# Four windows at a time: the large ones take a while to draw.
running=0
for shape in "${shapes[@]}"; do
  read -r name ratio <<<"$shape"
  for h in "${heights[@]}"; do
    shape_shots "$name" "$ratio" "$h" &
    running=$((running + 1))
    if ((running >= 4)); then
      wait -n
      running=$((running - 1))
    fi
  done
done
while ((running > 0)); do
  wait -n
  running=$((running - 1))
done

# One sheet per height: a row per screen, a column per shape.
for h in "${heights[@]}"; do
  files=()
  for screen in 01-title 02-levels-first 03-levels-last 04-store 05-store-not-enough 06-upgrade-not-enough \
      07-upgrade-top 08-battle 09-result-loss 10-result-new-best; do
    for shape in "${shapes[@]}"; do
      read -r name _ <<<"$shape"
      files+=("$shots/$screen-${name/:/x}-$h.png[480x220]") # shrunk as it is read
    done
  done
  montage -label '%t' -font "$build/assets/fonts/Marker Felt.ttf" -pointsize 12 -tile 8x -geometry 240x110+4+4 -background '#202020' -fill white \
    "${files[@]}" "$out/screen-shapes-$h.png"
done
rm -rf "$work_root"
echo "screen-shapes: $out/screen-shapes-320.png, -640.png, -1440.png"
