#!/bin/sh
# Usage: fish_manual_reader_test.sh PAGE EXPECTED
# Runs the reader that fish ships to make completions from manual pages (its first interactive
# start runs it on every installed page) on PAGE, and checks that the options it makes, with their
# descriptions, are exactly the `complete` lines of EXPECTED. HELPER_UPDATE_GOLDEN=1 rewrites
# EXPECTED instead.
set -u
page=$1
expected=$2
for tool in fish python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is needed to read the manual page as fish does"; exit 1; }
done
reader=$(fish --no-config -c 'echo $__fish_data_dir')/tools/create_manpage_completions.py
[ -f "$reader" ] || { echo "fish's manual page reader is missing: $reader"; exit 1; }

# The reader names the command after the page's file name, as fish does with installed pages.
made=$(python3 -B "$reader" --stdout "$page" 2>&1) || { echo "$made"; exit 1; }
made=$(printf '%s\n' "$made" | grep '^complete ')
if [ -n "${HELPER_UPDATE_GOLDEN:-}" ]; then
  printf '%s\n' "$made" >"$expected"
  echo "rewrote $expected"
  exit 0
fi
if [ "$made" != "$(cat "$expected")" ]; then
  echo "fish's reader made from $page:"
  printf '%s\n' "$made"
  echo "expected ($expected):"
  cat "$expected"
  exit 1
fi
echo "fish's reader makes the expected options"
