# Sourced by the tests that follow README.md: its commands, read from the README itself so that
# the commands tested are the ones a reader copies, and the failures that a test counts.
#
# readme_block README MARKER: the lines of the fenced block that follows the line
# `<!-- MARKER -->` (leading blanks aside), without the indentation of its fence. Fails, with a
# message on standard error, when README has no such block.
readme_block() {
  local text
  text=$(awk -v marker="<!-- $2 -->" '
    { trimmed = $0; sub(/^[ \t]+/, "", trimmed) }
    state == 0 { if (trimmed == marker) state = 1; next }
    state == 1 { if (trimmed !~ /^```/) exit 1; match($0, /^[ \t]*/); indent = RLENGTH; state = 2; next }
    state == 2 { if (trimmed == "```") { state = 3; exit } print substr($0, indent + 1) }
    END { if (state != 3) exit 1 }' "$1") || { echo "$1 has no block after <!-- $2 -->" >&2; return 1; }
  printf '%s\n' "$text"
}

# fail MESSAGE: counts a failure and says what failed; the test goes on.
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# finish MESSAGE: ends the test, failed when a failure was counted, else passed with MESSAGE.
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
  fi
  echo "$1"
  exit 0
}
