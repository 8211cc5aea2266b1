#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: with g++, with clang++, with clang++
# under AddressSanitizer and UndefinedBehaviorSanitizer, and with clang++ and libc++; then a check
# that every C and C++ file is formatted, a short run of every fuzz target, the g++ build's tests under valgrind memcheck, and clang-tidy on the
# product code. Each step's time is printed, and the total at the end.
#   HELPER_TEST_PRESETS   the build presets to test (default: test-gcc test-clang asan libcxx)
#   HELPER_TEST_STEPS     the further steps (default: format fuzz valgrind tidy)
#   HELPER_FUZZ_SECONDS   the length of each fuzz run (default 60)
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
started=$SECONDS
step_started=$SECONDS
timed() {
  echo "--- $1: $((SECONDS - step_started))s"
  step_started=$SECONDS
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
echo "=== all passed in $((SECONDS - started))s"
