#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and runs
# each for a while.
#   fuzz/run.sh                 about a minute each, on a scratch copy of the corpora (the test command)
#   fuzz/run.sh --seconds 7200 --keep   hours each; new corpus entries are merged into fuzz/corpus/
# An input that breaks an invariant or crashes is kept under build/fuzz/artifacts/ with the run's
# whole log; the script then fails. FUZZ_BUILD_DIR builds elsewhere than build/fuzz; FUZZ_JOBS sets
# how many targets fuzz at once (default 2, one core each), each for the whole time.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=60
keep=0
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    *) echo "usage: fuzz/run.sh [--seconds N] [--keep]" >&2; exit 2 ;;
  esac
done

build=${FUZZ_BUILD_DIR:-build/fuzz}
targets=(fuzz_command_line fuzz_wrap fuzz_callback fuzz_command_tree)
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target "${targets[@]}"
artifacts=$root/$build/artifacts
mkdir -p "$artifacts"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# fuzz_one <target>: one target's run; its summary, or what broke, goes to its own report, and a
# file <target>.failed marks a failure.
fuzz_one() {
  local target=$1 work=$scratch/$1 log=$artifacts/$1.log
  mkdir -p "$work"
  cp fuzz/corpus/"$target"/* "$work"/ 2>/dev/null || true
  {
    echo "=== $target: ${seconds}s"
    # -timeout is the hang guard for one input; leaks fail the run like crashes do.
    if (cd "$scratch" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$root/$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
        -print_final_stats=1 -artifact_prefix="$artifacts/$target-" "$work" >"$log" 2>&1); then
      grep -E '^(Done|stat::(average_exec_per_sec|new_units_added|peak_rss_mb))' "$log" || true
    else
      touch "$scratch/$target.failed"
      grep -E 'invariant broken|runtime error|ERROR: |SUMMARY|Test unit written' "$log" || tail -n 40 "$log"
      echo "$target failed: the input is in $artifacts, the whole log in $log"
    fi
  } >"$scratch/$target.report" 2>&1
  if [ "$keep" -eq 1 ]; then
    "$root/$build/fuzz/$target" -merge=1 "fuzz/corpus/$target" "$work" >/dev/null 2>&1
  fi
}
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "${FUZZ_JOBS:-2}" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  fuzz_one "$target" &
  running=$((running + 1))
done
wait
failed=()
for target in "${targets[@]}"; do
  cat "$scratch/$target.report"
  [ ! -e "$scratch/$target.failed" ] || failed+=("$target")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzzing found no failure"
