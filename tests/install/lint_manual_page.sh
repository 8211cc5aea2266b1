#!/bin/sh
# Usage: lint_manual_page.sh PAGE...
# Each page renders without a single warning under groff (every warning enabled) and passes
# mandoc's linter at every level, style included.
set -u
for tool in groff mandoc; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is needed to check the manual page"; exit 1; }
done
status=0
for page in "$@"; do
  [ -s "$page" ] || { echo "missing or empty: $page"; status=1; continue; }
  if ! found=$(groff -man -ww -z "$page" 2>&1) || [ -n "$found" ]; then
    echo "groff -man -ww -z $page:"
    echo "$found"
    status=1
  fi
  if ! found=$(mandoc -T lint "$page" 2>&1) || [ -n "$found" ]; then
    echo "mandoc -T lint $page:"
    echo "$found"
    status=1
  fi
done
[ $status -ne 0 ] || echo "no warnings"
exit $status
