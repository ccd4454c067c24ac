#!/usr/bin/env bash
# Builds the engine, the game, the runner and their tests with
# ThreadSanitizer in build-tsan/ and runs the tests where a second thread is
# at work: the host's gold grant (handed over while the game runs, applied at
# once in the background), main-thread tasks, and the runner's grant thread.
#   scripts/tsan.sh [-- CTEST_ARGS...]   (default: -R 'Grant|Task|Background')
# The asset tree comes from the native build in build/ (generated if missing).
set -euo pipefail
cd "$(dirname "$0")/.."

threaded='Grant|Task|Background'
ctest_args=(-R "$threaded")
if [[ "${1:-}" == "--" ]]; then
  shift
  ctest_args=("$@")
fi
# With the default set the tree compiles only the test files that hold those
# tests (and their folders' helpers): most of the stage's time is compiling.
test_files=""
if [[ "${ctest_args[*]}" == "-R $threaded" ]]; then
  test_files=$(cd tests && grep -lE "^(TEST|TEST_F|TEST_P|INSTANTIATE_TEST_SUITE_P)\\(.*($threaded)" \
                 engine/*.cpp game/*.cpp scenario/*.cpp | paste -sd ';')
fi

scripts/deps.sh
source scripts/lib/common.sh
jobs=$(rotorfall_jobs)

echo "== build: the native asset tree" >&2
rotorfall_native_assets "$jobs"

echo "== build-tsan: configure and build" >&2
tsan="-fsanitize=thread -fno-omit-frame-pointer"
# shellcheck disable=SC2046 # the cache's arguments are plain words
cmake -S . -B build-tsan -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo $(rotorfall_ccache_args) \
  -DCMAKE_C_FLAGS="$tsan" -DCMAKE_CXX_FLAGS="$tsan" \
  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread \
  -DROTORFALL_ASSETS=OFF -DROTORFALL_ASSET_DIR="$PWD/build/assets" \
  -DROTORFALL_BENCH=OFF -DROTORFALL_DESKTOP=OFF -DROTORFALL_JNI=OFF -DROTORFALL_TEST_FILES="$test_files" >/dev/null
cmake --build build-tsan -j "$jobs" --target engine_tests game_tests scenario_tests rotorfall >/dev/null

echo "== build-tsan: tests" >&2
# A report fails the test (exit code 66), also in the spawned runner.
export TSAN_OPTIONS="halt_on_error=1:exitcode=66:second_deadlock_stack=1"
ctest --test-dir build-tsan --output-on-failure -j "$jobs" "${ctest_args[@]}"
