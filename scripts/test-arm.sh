#!/usr/bin/env bash
# Cross-builds the engine, the game, the runner and their tests for the two
# processors Android phones have, and runs the tests under qemu-user:
#   arm64   aarch64-linux-gnu     (arm64-v8a)
#   armhf   arm-linux-gnueabihf   (armeabi-v7a: 32-bit long and pointers)
#
#   scripts/test-arm.sh [arm64|armhf ...] [-- CTEST_ARGS...]
#
# Both architectures by default, side by side; each builds in build-ARCH/ and
# its log is printed when it ends. The asset tree comes from the native build
# in build/ (generated there if missing); the window and the browser page are
# native only. Installs what it needs through scripts/deps.sh --arm.
set -euo pipefail
cd "$(dirname "$0")/.."

arches=()
ctest_args=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    arm64|armhf) arches+=("$1") ;;
    --) shift; ctest_args=("$@"); break ;;
    *) echo "usage: scripts/test-arm.sh [arm64|armhf ...] [-- CTEST_ARGS...]" >&2; exit 2 ;;
  esac
  shift
done
[[ ${#arches[@]} -eq 0 ]] && arches=(arm64 armhf)
# Without CTEST_ARGS every test but the sweep that removes or cuts each asset
# file in turn: it asks how the readers take a damaged tree, which the native
# and sanitizer builds answer, and under qemu it is over half of the stage's
# time. The readers themselves run here in every other test.
[[ ${#ctest_args[@]} -eq 0 ]] && ctest_args=(-E '^Shards/AssetSweep\.EveryFileRemovedOrCutInHalf')

scripts/deps.sh --arm

source scripts/lib/common.sh
jobs=$(rotorfall_jobs)
werror=OFF
[[ "${CI:-}" == "true" ]] && werror=ON # as scripts/test.sh: CI builds fail on a warning
per_arch=$(( jobs / ${#arches[@]} ))
[[ $per_arch -lt 1 ]] && per_arch=1

echo "== build: the native asset tree" >&2
rotorfall_native_assets "$jobs"

# Every layer's tests but the two the processor cannot change: the include
# lines against the layer order, and the loudness meter of the sound checks.
arm_tests="engine_tests;game_tests;frontend_tests;scenario_tests"
# armhf (32-bit long, size_t and pointers) runs what the width can change,
# arm64 all of the above: the engine's tests whole (the store and its file
# format, the readers of pictures, sheets and fonts with their size checks,
# the random numbers, the frame clock and actions over hours), the front
# end's frame loop, every scenario (the pinned hash of a whole run, replays,
# killed and cut saves, the readers' corpus), and of the game's tests those
# at the edges of the saved numbers: the saved values' checksums, score and
# gold at the top of their range, and grants summed past it. The rest of
# the game's rules are plain int and float arithmetic that arm64 runs and
# the pinned hash holds on armhf.
armhf_files="engine;frontend;scenario;game/CheckedStoreTest.cpp;game/BattleProgressTest.cpp;game/HostBridgeTest.cpp"

triple_of() {
  case "$1" in
    arm64) echo aarch64-linux-gnu ;;
    armhf) echo arm-linux-gnueabihf ;;
  esac
}

build_and_test() {
  local arch="$1" dir="build-$1"
  local start=$SECONDS files=""
  [[ "$arch" == armhf ]] && files="$armhf_files"
  echo "== $dir: configure and build ($(triple_of "$arch"))"
  # shellcheck disable=SC2046 # the cache's arguments are plain words
  cmake -S . -B "$dir" -G "Unix Makefiles" $(rotorfall_ccache_args) \
    -DCMAKE_TOOLCHAIN_FILE="cmake/$(triple_of "$arch").cmake" \
    -DROTORFALL_ASSETS=OFF -DROTORFALL_ASSET_DIR="$PWD/build/assets" \
    -DROTORFALL_BENCH=OFF -DROTORFALL_DESKTOP=OFF -DROTORFALL_JNI=OFF -DROTORFALL_WERROR="$werror" \
    -DROTORFALL_TEST_BINARIES="$arm_tests" -DROTORFALL_TEST_FILES="$files" >/dev/null
  cmake --build "$dir" -j "$per_arch" >/dev/null
  echo "== $dir: tests under $(grep -m1 '^ROTORFALL_QEMU_PROGRAM:' "$dir/CMakeCache.txt" | cut -d= -f2)"
  local status=0
  ctest --test-dir "$dir" --output-on-failure -j "$per_arch" "${ctest_args[@]}" || status=1
  echo "== $dir: $(( SECONDS - start )) s"
  return $status
}

pids=()
for arch in "${arches[@]}"; do
  mkdir -p "build-$arch"
  build_and_test "$arch" > "build-$arch/test-arm.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!arches[@]}"; do
  wait "${pids[$i]}" || status=1
  cat "build-${arches[$i]}/test-arm.log"
done
exit $status
