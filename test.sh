#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: with g++, with clang++, and with
# clang++ under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
presets=(${HELPER_TEST_PRESETS:-test-gcc test-clang asan})
for preset in "${presets[@]}"; do
  echo "=== $preset"
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
