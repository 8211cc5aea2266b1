#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and runs
# each for a while.
#   fuzz/run.sh                 about a minute each, on a scratch copy of the corpora (the test command)
#   fuzz/run.sh --seconds 7200 --keep   hours each; new corpus entries are merged into fuzz/corpus/
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=60
keep=0
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    *) echo "usage: fuzz/run.sh [--seconds N] [--keep]" >&2; exit 2 ;;
  esac
done

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzz_command_line fuzz_wrap fuzz_callback
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for target in fuzz_command_line fuzz_wrap fuzz_callback; do
  work="$scratch/$target"
  mkdir -p "$work"
  cp fuzz/corpus/"$target"/* "$work"/ 2>/dev/null || true
  echo "=== $target: ${seconds}s"
  (cd "$scratch" && ASAN_OPTIONS=detect_leaks=1 "$OLDPWD/build/fuzz/fuzz/$target" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 "$work" 2>&1 | tail -n 12)
  if [ "$keep" -eq 1 ]; then
    "build/fuzz/fuzz/$target" -merge=1 "fuzz/corpus/$target" "$work" >/dev/null 2>&1
  fi
done
echo "fuzzing found no failure"
