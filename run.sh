#!/usr/bin/env bash
# Installs what the build needs when it is missing (only that: the tests' packages come with
# ./test.sh), builds a release of helper and runs it with the given arguments.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh run >&2
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
exec build/release/app/helper "$@"
