#!/usr/bin/env bash
# Mutation check, a developer's tool (not part of scripts/test.sh): applies
# each small source change of a list, one at a time, to a scratch copy of the
# tree, builds it incrementally and runs the tests; prints the changes that no
# test noticed.
#
#   scripts/mutate.sh [LIST] [-- CTEST_ARGS...]
#
# LIST (default scripts/mutants.txt) holds one change per line:
#   path @@ original text @@ replacement text
# The first occurrence of the original text is replaced; \n in either text
# stands for a line break, a line ending in " @@" deletes the text, and '#'
# starts a comment line. The two pinned-run tests are left out on purpose: a change that only
# they notice counts as a survivor, since a pinned hash says that something
# changed, not what is right.
#
# The worktree itself is never edited: the scratch copy lives in
# build-mutate/ (MUTATE_DIR to move it), and its mutated file is put back on
# any exit. Builds and tests use 4 jobs (MUTATE_JOBS to change, ROTORFALL_JOBS caps it); MUTATE_SKIP
# is a regular expression of further tests to leave out.
set -euo pipefail
# The whole script is one block, read before it runs: editing this file or the
# list during a run cannot change what the run does.
{
root=$(cd "$(dirname "$0")/.." && pwd)
list=$root/scripts/mutants.txt
if [[ $# -gt 0 && "$1" != "--" ]]; then list=$(realpath "$1"); shift; fi
[[ "${1:-}" == "--" ]] && shift
extra_ctest=("$@")
work=${MUTATE_DIR:-$root/build-mutate}
source "$root/scripts/lib/common.sh"
# ROTORFALL_JOBS caps it as it caps every script.
jobs=${MUTATE_JOBS:-4}
[[ -n "${ROTORFALL_JOBS:-}" ]] && jobs=$(( $(rotorfall_jobs) < jobs ? $(rotorfall_jobs) : jobs ))
src=$work/src
bld=$work/build
mkdir -p "$src"
# A copy of the list, so editing it does not disturb a run.
cp "$list" "$work/mutants.txt"
list=$work/mutants.txt

# --- the scratch copy --------------------------------------------------------
# Only files whose content differs are copied (with a fresh time), so the
# incremental build sees every change and rebuilds nothing else; files gone
# from the tree go from the copy too. Files a list mutates are touched as
# well: an interrupted run may have left objects built from a mutant.
stage=$work/stage
rm -rf "$stage" && mkdir -p "$stage"
(cd "$root" && tar --exclude='./build*' --exclude='./.git' -cf - .) | (cd "$stage" && tar -xf -)
(cd "$stage" && find . -type f) | while IFS= read -r f; do
  if ! cmp -s "$stage/$f" "$src/$f"; then
    mkdir -p "$(dirname "$src/$f")"
    cp "$stage/$f" "$src/$f"
  fi
done
comm -13 <(cd "$stage" && find . -type f | sort) <(cd "$src" && find . -type f | sort) |
  (cd "$src" && xargs -r -d '\n' rm -f --)
rm -rf "$stage"
mapfile -t mutated_files < <(grep -v '^\s*#' "$list" | grep '@@' | sed 's/ *@@.*//' | sort -u)
for f in "${mutated_files[@]}"; do [[ -f "$src/$f" ]] && touch "$src/$f"; done

current=""
backup=$work/original.bak
restore() {
  if [[ -n "$current" ]]; then
    cp "$backup" "$src/$current"
    touch "$src/$current" # newer than any object built from the mutant
    current=""
  fi
}
trap restore EXIT
trap 'restore; exit 130' INT TERM

run=()
if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
  run=(xvfb-run -a -s "-screen 0 1280x720x24 -noreset") # as scripts/test.sh
fi

build() {
  cmake -S "$src" -B "$bld" -G "Unix Makefiles" >/dev/null &&
    cmake --build "$bld" -j"$jobs" >"$work/build.log" 2>&1
}
tests() {
  "${run[@]}" ctest --test-dir "$bld" -j"$jobs" --timeout 120 --stop-on-failure \
    -E "Determinism\.AutopilotRunMatchesItsPinnedHash|RecordedSession\.ReplaysHeadless${MUTATE_SKIP:+|$MUTATE_SKIP}" \
    "${extra_ctest[@]}" >"$work/test.log" 2>&1
}

echo "baseline: building and testing the unchanged tree"
if ! build; then
  # Objects left by an interrupted run can outlive their sources: start afresh once.
  echo "baseline: the incremental build fails; building afresh"
  rm -rf "$bld"
  build || { echo "baseline build fails, see $work/build.log"; exit 1; }
fi
tests || { echo "baseline tests fail, see $work/test.log"; exit 1; }

killed=0 survived=0 broken=0 total=0
survivors=()
while IFS= read -r line; do
  [[ -z "${line// }" || "$line" =~ ^[[:space:]]*# ]] && continue
  file=${line%% @@*}
  rest=${line#* @@}
  rest=${rest# }
  original=${rest%% @@*}
  replacement=${rest#* @@}
  replacement=${replacement# }
  original=${original//\\n/$'\n'}
  replacement=${replacement//\\n/$'\n'}
  total=$((total + 1))
  label="$file: '$original' -> '$replacement'"
  if [[ ! -f "$src/$file" ]]; then
    echo "MISSING   $label"; broken=$((broken + 1)); continue
  fi
  content=$(cat "$src/$file"; printf x)
  content=${content%x}
  if [[ "$content" != *"$original"* ]]; then
    echo "NOT FOUND $label"; broken=$((broken + 1)); continue
  fi
  cp "$src/$file" "$backup"
  current=$file
  printf '%s' "${content/"$original"/"$replacement"}" >"$src/$file"
  if ! build; then
    echo "NO BUILD  $label"; broken=$((broken + 1))
  elif tests; then
    echo "SURVIVED  $label"; survived=$((survived + 1)); survivors+=("$label")
  else
    failed=$(grep -m1 -oE '[0-9]+ - [A-Za-z0-9_./]+' "$work/test.log" | sed 's/^[0-9]* - //' || true)
    echo "killed    $label  [${failed:-?}]"; killed=$((killed + 1))
  fi
  restore
done <"$list"

echo
echo "$total changes: $killed killed, $survived survived, $broken not applied or not built"
for s in "${survivors[@]}"; do echo "  survivor: $s"; done
echo "rebuilding the unchanged copy"
build || echo "warning: the restored copy does not build, see $work/build.log"
exit
}
