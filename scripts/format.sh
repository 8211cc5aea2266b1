#!/usr/bin/env bash
# clang-format with the checked-in .clang-format over every C and C++ file the repository tracks.
#   scripts/format.sh           formats the files in place
#   scripts/format.sh --check   changes nothing; fails and names each file that is not formatted
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format)
mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h' '*.hpp')
if [ "${1:-}" = --check ]; then
  # Each finding starts with "<file>:<line>:<column>: error:".
  if ! findings=$("$format" --dry-run -Werror "${files[@]}" 2>&1); then
    echo "not formatted (run scripts/format.sh):" >&2
    grep -o '^[^:]*:[0-9]*:[0-9]*: error' <<<"$findings" | cut -d: -f1 | sort -u | sed 's/^/  /' >&2
    exit 1
  fi
  echo "every file is formatted"
else
  "$format" -i "${files[@]}"
fi
