#!/usr/bin/env bash
# clang-tidy with the checked-in .clang-tidy over the product code (cli/, app/ and the examples); every finding
# is an error.
#   scripts/tidy.sh [build-dir]   the compile commands of a clang build (default build/test-clang,
#                                 configured when missing)
# TIDY_JOBS sets how many files are checked at once (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/test-clang}
[ -f "$build/compile_commands.json" ] || cmake --preset test-clang -B "$build" >/dev/null
tidy=$(command -v clang-tidy-14 || command -v clang-tidy)
if find cli app examples -name '*.cpp' | sort | xargs -P "${TIDY_JOBS:-2}" -n 4 "$tidy" -p "$build" --quiet; then
  echo "clang-tidy found nothing"
else
  echo "clang-tidy: findings above" >&2
  exit 1
fi
