#!/usr/bin/env bash
# The module as the phone gets it shows the VM exactly its entry points: the
# loader hook JNI_OnLoad and one Java_org_lumora_cpp_AppActivity_<name> for
# each native the activity declares, nothing else.
#   exports-check.sh MODULE_SO APP_ACTIVITY_JAVA
set -euo pipefail
module="$1"; activity="$2"
expected=$( { echo JNI_OnLoad
  sed -n 's/.*[[:space:]]native[[:space:]].*[[:space:]]\([A-Za-z0-9_]*\)[[:space:]]*(.*/Java_org_lumora_cpp_AppActivity_\1/p' "$activity"
} | sort)
actual=$(nm -D --defined-only "$module" | awk '{print $NF}' | sort)
[[ $(wc -l <<<"$expected") -ge 10 ]] || { echo "exports-check: too few natives read from $activity" >&2; exit 1; }
if [[ "$actual" != "$expected" ]]; then
  echo "exports-check: $module exports what the activity does not call, or lacks a native:" >&2
  diff <(echo "$expected") <(echo "$actual") >&2 || true
  exit 1
fi
echo "exports-check: $(wc -l <<<"$actual") symbols, $(stat -c %s "$module") bytes"
