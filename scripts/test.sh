#!/usr/bin/env bash
# Sets up, builds and runs every test; prints ctest's summary.
#   scripts/test.sh              the normal build in build/
#   scripts/test.sh --sanitize   also an ASan+UBSan build with clang in build-asan/ (always when CI=true)
# Extra arguments after -- go to ctest (e.g. -- -R KeyValueStore).
# Then, with emscripten and chromium installed, the browser build's
# end-to-end test (scripts/web-test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=0
werror=OFF
# CI also fails on any compiler warning.
[[ "${CI:-}" == "true" ]] && sanitize=1 && werror=ON
ctest_args=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --sanitize) sanitize=1 ;;
    --) shift; ctest_args=("$@"); break ;;
    *) echo "usage: scripts/test.sh [--sanitize] [-- CTEST_ARGS...]" >&2; exit 2 ;;
  esac
  shift
done

scripts/deps.sh

source scripts/lib/common.sh
jobs=$(rotorfall_jobs)
# Window tests need a display; give them a virtual one when there is none.
# One server for every test: without -noreset it resets whenever its last
# window closes, and a game opening its window in that moment finds no
# display (a window test that starts a second game right after the first).
run=()
if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
  run=(xvfb-run -a -s "-screen 0 1280x720x24 -noreset")
fi

status=0
build_and_test() {
  local dir="$1" t=$SECONDS; shift
  echo "== $dir: configure and build" >&2
  # shellcheck disable=SC2046 # the cache's arguments are plain words
  cmake -S . -B "$dir" -G "Unix Makefiles" -DROTORFALL_WERROR="$werror" $(rotorfall_ccache_args) "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  echo "== $dir: built in $(( SECONDS - t )) s; tests" >&2
  t=$SECONDS
  "${run[@]}" ctest --test-dir "$dir" --output-on-failure -j "$jobs" "${ctest_args[@]}" || status=1
  echo "== $dir: tests ran in $(( SECONDS - t )) s" >&2
}

# The log's Android output is built against Debian's liblog for Linux and tested.
build_and_test build -DROTORFALL_ANDROID_LOG=ON
if [[ $sanitize -eq 1 ]]; then
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  # The sanitizer build is the clang one: every run then builds and tests
  # with both compilers, and the pinned determinism hash holds for both. It
  # reads the asset tree the normal build made (the same bytes; the install
  # test stays with the normal build).
  build_and_test build-asan -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DROTORFALL_SANITIZE=ON -DROTORFALL_VALIDATE=ON -DROTORFALL_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug \
    -DROTORFALL_ASSETS=OFF -DROTORFALL_ASSET_DIR="$PWD/build/assets"
fi
# The browser build, end to end in headless Chromium, where the tools are here.
if command -v emcc >/dev/null && command -v chromium >/dev/null && command -v npm >/dev/null; then
  echo "== build-web: the browser page, end to end" >&2
  scripts/web-test.sh build-web build || status=1
else
  echo "== build-web: skipped (needs emscripten, chromium and npm: scripts/deps.sh)" >&2
fi
exit $status
