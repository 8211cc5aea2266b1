#!/usr/bin/env bash
# Usage: check_command_tree_corpus.sh <command_tree_outputs> <corpus folder> <scratch folder>
# Every completion script that a tree of the kept corpus of fuzz_command_tree yields parses in its
# shell (bash -n, zsh -n, fish --no-execute), and every manual page passes mandoc's linter (see
# lint_page). A shell or mandoc that is missing fails the check.
set -u
tool=$1
corpus=$2
scratch=$3
for program in bash zsh fish mandoc; do
  command -v "$program" >/dev/null 2>&1 || { echo "$program is needed to check the fuzzed trees"; exit 1; }
done
rm -rf "$scratch"
mkdir -p "$scratch"
shopt -s nullglob
entries=("$corpus"/*)
[ ${#entries[@]} -gt 0 ] || { echo "the corpus $corpus is empty"; exit 1; }
"$tool" "$scratch" "${entries[@]}" || { echo "$tool failed"; exit 1; }

# check_one <entry> <checker...>: what the checker says, or its failure, is a finding.
check_one() {
  local entry=$1 found
  shift
  if ! found=$("$@" 2>&1) || [ -n "$found" ]; then
    echo "FAILED: $* (from the corpus entry $entry)"
    printf '%s\n' "$found" | head -n 20
  fi
}
# check_entry <number> <entry>: every check of the outputs of one tree.
check_entry() {
  local stem=$scratch/$1
  check_one "$2" bash -n "$stem.bash"
  check_one "$2" zsh -n "$stem.zsh"
  check_one "$2" fish --no-config --no-execute "$stem.fish"
  check_one "$2" lint_page "$stem.1"
}
# mandoc's linter, but for two style messages that no page can avoid for every tree: a title with
# an escape (mandoc reads the "e" of "\e" as lower case) and a word longer than a line.
lint_page() {
  mandoc -T lint "$1" 2>&1 | grep -v -e 'STYLE: lower case character in document title' \
    -e 'STYLE: input text line longer than 80 bytes'
  return 0
}
export scratch
export -f check_one check_entry lint_page

findings=$(xargs -P "$(getconf _NPROCESSORS_ONLN)" -L 1 bash -c 'check_entry "$0" "$1"' <"$scratch/entries")
checked=$(wc -l <"$scratch/entries")
if [ -n "$findings" ]; then
  printf '%s\n' "$findings"
  echo "$(printf '%s\n' "$findings" | grep -c '^FAILED') finding(s) in the outputs of $checked trees"
  exit 1
fi
echo "the scripts and manual pages of $checked trees pass bash, zsh, fish and mandoc"
