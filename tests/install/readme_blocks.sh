# Sourced by the tests that run commands of README.md, so that the commands tested are the ones
# a reader copies.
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
