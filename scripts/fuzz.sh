#!/usr/bin/env bash
# Fuzzes the readers of outside input (store file, the store on disk, runner script, frame
# sheet, bitmap font, picture check and decoder) with libFuzzer, each for SECONDS, as many
# at once as there are jobs (the cores, or ROTORFALL_JOBS).
#   scripts/fuzz.sh [SECONDS] [TARGET...]     default 300 s, every target
# Built with clang in build-fuzz/ (ASan + UBSan + coverage on the engine and
# game code too, so the readers are guided, not just the harness). New inputs
# go to build-fuzz/corpus/<target>/; the committed seeds in fuzz/corpus/ are
# only read. A crash leaves build-fuzz/crashes/<target>-crash-... and makes
# the script fail; copy the file into fuzz/corpus/<target>/ once it is fixed,
# so the tests replay it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-300}"
[[ $# -gt 0 ]] && shift
targets=("$@")
[[ ${#targets[@]} -eq 0 ]] && targets=(StoreParse StoreFiles ScriptParse FrameSheetParse BitmapFontParse PictureCheck)
declare -A corpus=([StoreParse]=store [StoreFiles]=storefiles [ScriptParse]=script [FrameSheetParse]=sheet
                   [BitmapFontParse]=font [PictureCheck]=picture)
# Pictures need room for their tables and some pixel data.
declare -A max_len=([PictureCheck]=16384)

scripts/deps.sh
source scripts/lib/common.sh
jobs=$(rotorfall_jobs)
dir=build-fuzz
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# shellcheck disable=SC2046 # the cache's arguments are plain words
cmake -S . -B "$dir" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo $(rotorfall_ccache_args) \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DROTORFALL_FUZZ=ON -DROTORFALL_TESTS=OFF -DROTORFALL_BENCH=OFF -DROTORFALL_ASSETS=OFF \
  -DROTORFALL_DESKTOP=OFF -DROTORFALL_JNI=OFF >/dev/null
cmake --build "$dir" -j "$jobs" --target fuzzers

mkdir -p "$dir/crashes"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fuzz_one() { # TARGET -> its exit status in $dir/TARGET.status
  local t="$1" c="${corpus[$1]}" status=0
  "$dir/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="${max_len[$t]:-8192}" \
    -print_final_stats=1 -artifact_prefix="$dir/crashes/$t-" \
    "$dir/corpus/$c" "fuzz/corpus/$c" >"$dir/$t.log" 2>&1 || status=$?
  echo "$status" >"$dir/$t.status"
}
running=0
for t in "${targets[@]}"; do
  c="${corpus[$t]:?unknown target $t}"
  mkdir -p "$dir/corpus/$c"
  rm -f "$dir/$t.status"
  if (( running >= jobs )); then
    wait -n || true
    running=$(( running - 1 ))
  fi
  fuzz_one "$t" &
  running=$(( running + 1 ))
done
wait

status=0
for t in "${targets[@]}"; do
  if [[ "$(cat "$dir/$t.status" 2>/dev/null)" == 0 ]]; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$dir/$t.log" | grep -o '[0-9]*$' || echo '?')
    cov=$(grep -o 'cov: [0-9]*' "$dir/$t.log" | tail -1 | grep -o '[0-9]*$' || echo '?')
    echo "fuzz $t: ${seconds} s, $runs runs, coverage $cov edges, no crash"
  else
    echo "fuzz $t: FAILED, see $dir/$t.log and $dir/crashes/" >&2
    tail -n 40 "$dir/$t.log" >&2
    status=1
  fi
done
exit $status
