# shellcheck shell=bash
# Sourced by the scripts of scripts/: how many jobs to run at once, and the
# native asset tree the other trees read.
#
# ROTORFALL_JOBS=N caps every build, ctest and fuzzing run of the scripts at
# N parallel jobs; by default they use every core of the machine.

rotorfall_jobs() {
  local n="${ROTORFALL_JOBS:-}"
  if [[ -z "$n" ]]; then
    n=$(nproc 2>/dev/null || echo 4)
  elif ! [[ "$n" =~ ^[1-9][0-9]*$ ]]; then
    echo "ROTORFALL_JOBS must be a whole number of jobs above 0, not '$n'" >&2
    return 2
  fi
  echo "$n"
}

# The native build's asset tree in build/assets, configured and generated if
# it is not there yet. The ARM, ThreadSanitizer and browser builds only read
# it; when several of them start at once they take turns here (one flock on
# build/), so no reconfigure or regeneration runs while another reads it.
rotorfall_native_assets() {
  local jobs="$1"
  mkdir -p build
  (
    flock 9
    if [[ ! -f build/CMakeCache.txt ]]; then
      # shellcheck disable=SC2046 # the cache's arguments are plain words
      cmake -S . -B build -G "Unix Makefiles" $(rotorfall_ccache_args) >/dev/null
    fi
    cmake --build build -j "$jobs" --target assets >/dev/null
  ) 9>build/.assets.lock
}

# The compiler cache for a cmake configure line, when ccache is installed:
# a second run of CI, or a build tree made again, compiles only what changed.
rotorfall_ccache_args() {
  command -v ccache >/dev/null || return 0
  echo "-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
}
