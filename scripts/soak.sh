#!/usr/bin/env bash
# Soak: the autopilot plays battle after battle for a long stretch in an
# ASan+UBSan build, with random taps (seeded) on the menus and everywhere
# else in between. Fails on any sanitizer report, any leak at exit, or
# resident memory that keeps growing after the first battles.
#   scripts/soak.sh [MINUTES] [BUILD_DIR] [SEED]   default 10 min, build-soak/, seed 1
# A BUILD_DIR that is already configured (e.g. CI's build-asan) is used as it
# is; a new one is configured with -DROTORFALL_SANITIZE=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes="${1:-10}"
dir="${2:-build-soak}"
seed="${3:-1}"

scripts/deps.sh
source scripts/lib/common.sh
jobs=$(rotorfall_jobs)
if [[ ! -f "$dir/CMakeCache.txt" ]]; then
  cmake -S . -B "$dir" -G "Unix Makefiles" -DROTORFALL_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DROTORFALL_TESTS=OFF -DROTORFALL_BENCH=OFF >/dev/null
fi
cmake --build "$dir" -j "$jobs" --target rotorfall
runner="$dir/app/rotorfall"
grep -q 'ROTORFALL_SANITIZE:BOOL=ON' "$dir/CMakeCache.txt" ||
  echo "soak: warning: $dir is not a sanitizer build" >&2

work=$(mktemp -d "${TMPDIR:-/tmp}/rotorfall-soak-XXXXXX")
trap 'rm -rf "$work"' EXIT
# A small quarantine lets resident memory settle within a battle or two (the
# pools free little, so a large one would fill for many minutes and look like
# growth) while a use soon after release is still caught.
export ASAN_OPTIONS="detect_leaks=1:quarantine_size_mb=2:thread_local_quarantine_size_kb=64:malloc_context_size=20:exitcode=23"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

run() { # FRAMES SCRIPT -> game log on stdout, runner messages in $work/stderr
  "$runner" --headless --bot --seed "$seed" --save "$work/store.txt" --lang en \
    --frames "$1" --script "$2" 2>>"$work/stderr"
}

# Random taps: one every 20 to 200 frames anywhere on the screen. On menus
# they open screens, buy, upgrade, go back; in battles they press HUD buttons.
make_script() { # FRAMES
  awk -v frames="$1" -v seed="$seed" 'BEGIN {
    srand(seed); f = 50
    while (f < frames) {
      printf "at %d tap %d %d\n", f, int(rand() * 1136), int(rand() * 640)
      f += 20 + int(rand() * 180)
    }
  }' >"$work/taps.txt"
}

# How fast this build plays, to turn minutes into frames.
make_script 3000
start=$(date +%s%N)
run 3000 "$work/taps.txt" >/dev/null
fps=$(( 3000 * 1000000000 / ($(date +%s%N) - start + 1) ))
frames=$(( fps * minutes * 60 ))
(( frames < 6000 )) && frames=6000
make_script "$frames"
rm -f "$work/store.txt"* && : >"$work/stderr"
echo "soak: $minutes min, about $fps frames/s, $frames frames, seed $seed" >&2

# Started directly (not through run) so that $! is the game itself.
"$runner" --headless --bot --seed "$seed" --save "$work/store.txt" --lang en \
  --frames "$frames" --script "$work/taps.txt" 2>>"$work/stderr" \
  > >(awk '/^===game scene init==$/ { b++ } END { print b + 0 }' >"$work/battles") &
pid=$!
: >"$work/rss"
while kill -0 "$pid" 2>/dev/null; do
  awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null >>"$work/rss" || true
  sleep 2
done
status=0
wait "$pid" || status=$?
sleep 1 # the log counter finishes

battles=$(cat "$work/battles" 2>/dev/null || echo 0)
problems=0
if grep -E 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: ' "$work/stderr" >/dev/null; then
  echo "soak: sanitizer report:" >&2
  grep -E -A30 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/stderr" | head -80 >&2
  problems=1
fi
if [[ $status -ne 0 ]]; then
  echo "soak: the runner exited with status $status" >&2
  tail -20 "$work/stderr" >&2
  problems=1
fi

# Resident memory: after the first quarter (the first battles, the pools and
# the sanitizer's quarantine filled) it may not climb by more than 8 MB.
read -r n early late peak < <(awk '{ v[NR] = $1; if ($1 > m) m = $1 }
  END { q = int(NR / 4); if (q < 1) q = 1; e = v[q]; l = 0
        for (i = NR - q + 1; i <= NR; i++) if (v[i] > l) l = v[i]
        print NR, e, l, m }' "$work/rss")
echo "soak: VmRSS kB over the run:" $(awk '{ v[NR] = $1 } END { for (i = 1; i <= 10; i++) printf "%s ", v[int((NR - 1) * i / 10) + 1] }' "$work/rss")
echo "soak: $frames frames, $battles battles; VmRSS ${early:-?} kB after the first quarter," \
  "${late:-?} kB at the end (peak ${peak:-?} kB, $n samples)"
if [[ -n "${early:-}" && -n "${late:-}" && $(( late - early )) -gt 8192 ]]; then
  echo "soak: resident memory grew by $(( late - early )) kB after the first quarter" >&2
  problems=1
fi
(( battles >= 2 )) || { echo "soak: fewer than two battles were played" >&2; problems=1; }
exit $problems
