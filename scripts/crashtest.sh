#!/usr/bin/env bash
# Kills the real game with SIGKILL while it saves, KILLS times on one save
# file, and checks after every kill that the file reads back whole, as the
# state before the save under way or after it (the scenario test
# StoreKillScenario; the test command runs a short version of it).
#   scripts/crashtest.sh [KILLS] [BUILD_DIR]     default 1000 kills, build-robust/
# TMPDIR chooses the folder (and so the file system) the save file lives on.
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-1000}"
dir="${2:-build-robust}"
scripts/deps.sh
source scripts/lib/common.sh
jobs=$(rotorfall_jobs)
cmake -S . -B "$dir" -G "Unix Makefiles" >/dev/null
cmake --build "$dir" -j "$jobs" --target scenario_tests rotorfall
ROTORFALL_CRASH_KILLS="$kills" "$dir/tests/scenario_tests" \
  --gtest_filter='StoreKillScenario.*' --gtest_brief=1
