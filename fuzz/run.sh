#!/usr/bin/env bash
# Builds every harness (fuzz/build.sh) and runs each for a few seconds on a scratch copy of its
# folder's corpus, so that a harness that no longer builds or crashes at once is noticed.
#   fuzz/run.sh [SECONDS]   seconds per harness, 5 unless given
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
SECONDS_EACH="${1:-5}"
bash "$ROOT/fuzz/build.sh"

scratch="$(mktemp -d /tmp/verbaloom-fuzz.XXXXXX)"
trap 'rm -rf "$scratch"' EXIT
failed=()
for source in "$ROOT"/fuzz/*/fuzz_*.cpp; do
  name="$(basename "$source" .cpp)"
  harness="$ROOT/build-fuzz/fuzz/$name"
  if [ ! -x "$harness" ]; then
    echo "$name: not built" >&2
    failed+=("$name")
    continue
  fi
  corpus="$scratch/$name/corpus"
  mkdir -p "$corpus" "$scratch/$name/findings"
  seeds="$(dirname "$source")/corpus"
  [ -d "$seeds" ] && cp -r "$seeds/." "$corpus/"
  echo "== $name (${SECONDS_EACH}s)"
  if ! "$harness" -max_total_time="$SECONDS_EACH" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$scratch/$name/findings/" "$corpus" >"$scratch/$name/log" 2>&1; then
    tail -n 60 "$scratch/$name/log" >&2
    # Kept beside the build, so the input that broke the harness can be replayed.
    mkdir -p "$ROOT/build-fuzz/findings"
    cp -r "$scratch/$name/findings/." "$ROOT/build-fuzz/findings/" 2>/dev/null || true
    failed+=("$name")
  else
    grep -E '^stat::number_of_executed_units' "$scratch/$name/log" || true
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz harnesses failed: ${failed[*]} (inputs in build-fuzz/findings/)" >&2
  exit 1
fi
echo "all fuzz harnesses ran"
