#!/bin/sh
# Usage: presets_documented.sh <source dir>
# Every preset that `cmake --list-presets` and `ctest --list-presets` show has a row in the table
# of presets in docs/development.md, and every row there is such a preset.
set -u
cd "$1" || exit 1
listed=$( (cmake --list-presets && ctest --list-presets) | sed -n 's/^ *"\([^"]*\)".*/\1/p' | LC_ALL=C sort -u)
documented=$(awk '/^## Presets/ { inside = 1; next } /^## / { inside = 0 } inside && /^[|] `/' docs/development.md |
  cut -d '|' -f 2 | grep -o '`[^`]*`' | tr -d '`' | LC_ALL=C sort -u)
if [ "$listed" != "$documented" ]; then
  echo "presets listed by cmake and ctest:"
  echo "$listed"
  echo "presets in the table of docs/development.md:"
  echo "$documented"
  exit 1
fi
echo "every preset is documented"
