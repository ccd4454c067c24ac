#!/usr/bin/env bash
# Builds the Debian package: an optimised build in build-package/ (no tests,
# no benchmarks), then cpack -G DEB. The package lands in the repository's
# root as rotorfall_VERSION_ARCH.deb; install it with
#   sudo apt install ./rotorfall_*.deb
# It is unpacked and played for a moment, and lintian (--pedantic) must find
# no error and no warning in it, before this script says it is done.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
source scripts/lib/common.sh
jobs=$(rotorfall_jobs)
dir=build-package
cmake -S . -B "$dir" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
  -DROTORFALL_TESTS=OFF -DROTORFALL_BENCH=OFF -DROTORFALL_JNI=OFF >/dev/null
cmake --build "$dir" -j "$jobs"
(cd "$dir" && cpack -G DEB >/dev/null)
deb=$(ls -t "$dir"/rotorfall_*.deb | head -n 1)
cp "$deb" .
deb=$(basename "$deb")

# A look inside: the package's dependencies, and the unpacked game plays.
dpkg-deb -f "$deb" Depends
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/root"
(cd "$work" && env -u ROTORFALL_ASSETS "$work/root/usr/games/rotorfall" --headless --bot --seed 1 --frames 600 \
  --save "$work/store.txt" >/dev/null 2>"$work/err.txt") || { cat "$work/err.txt" >&2; exit 1; }
if grep -q "missing asset" "$work/err.txt"; then cat "$work/err.txt" >&2; exit 1; fi
# As a distribution would take it: no error, no warning (information and
# pedantic notes are printed for the record).
echo "== lintian --pedantic $deb"
lintian --pedantic --info --display-level ">=pedantic" --fail-on error,warning "$deb" \
  || { echo "package.sh: lintian found errors or warnings in $deb" >&2; exit 1; }
echo "package.sh: $deb ($(du -h "$deb" | cut -f1)); install with: sudo apt install ./$deb"
