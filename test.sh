#!/usr/bin/env bash
# Installs what is missing, then builds and runs the tests of each preset: with g++, with clang++,
# with clang++ under AddressSanitizer and UndefinedBehaviorSanitizer, and with clang++ and libc++
# (the unit tests and the end-to-end rows in each, every other test in the preset that checks it
# best: see "Which tests run where" in docs/development.md); then a check that every C and C++ file
# is formatted, a short run of every fuzz target, the g++ build's end-to-end tests under valgrind
# memcheck, and clang-tidy on the product code. Each step's time (wall and processor) is printed,
# and the total at the end.
#   HELPER_TEST_PRESETS   the build presets to test (default: test-gcc test-clang asan libcxx)
#   HELPER_TEST_STEPS     the further steps (default: format fuzz valgrind tidy)
#   HELPER_FUZZ_SECONDS   the length of each fuzz run (default 60)
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
started=$SECONDS
step_started=$SECONDS
times_file=$(mktemp)
trap 'rm -f "$times_file"' EXIT
# The processor time (user and system) of every process this script has waited for, in seconds:
# `times` in this shell writes it (in a command substitution it would see only that subshell).
times_to_seconds() {
  awk 'NR == 2 { t = 0; for (i = 1; i <= 2; i++) { split($i, p, "m"); t += p[1] * 60 + p[2] } printf "%d", t }' \
    "$times_file"
}
times >"$times_file"
cpu_started=$(times_to_seconds)
step_cpu_started=$cpu_started
timed() {
  local cpu
  times >"$times_file"
  cpu=$(times_to_seconds)
  echo "--- $1: $((SECONDS - step_started))s (processor $((cpu - step_cpu_started))s)"
  step_started=$SECONDS
  step_cpu_started=$cpu
}

presets=(${HELPER_TEST_PRESETS:-test-gcc test-clang asan libcxx})
for preset in "${presets[@]}"; do
  echo "=== $preset"
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset"
  timed "$preset"
done

for step in ${HELPER_TEST_STEPS:-format fuzz valgrind tidy}; do
  echo "=== $step"
  case $step in
    format) scripts/format.sh --check ;;
    fuzz) fuzz/run.sh --seconds "${HELPER_FUZZ_SECONDS:-60}" ;;
    valgrind) scripts/valgrind.sh test-gcc ;;
    tidy) scripts/tidy.sh build/test-clang ;;
    *) echo "unknown step $step" >&2; exit 2 ;;
  esac
  timed "$step"
done
times >"$times_file"
echo "=== all passed in $((SECONDS - started))s (processor $(($(times_to_seconds) - cpu_started))s)"
