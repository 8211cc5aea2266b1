#!/usr/bin/env bash
# Usage: readme_test.sh <source dir> <scratch dir>
# Follows README.md as a new user would, with a scratch home folder: runs its install command,
# checks what it placed (a stripped program on PATH, `man helper`, three completion scripts), sets
# up completion in bash, zsh and fish from the installed files and without installing them, checks
# that each shell completes `helper reload-launch-agent --s` to `--service-identifier`, and runs
# its uninstall command. The commands are the README's own: each is the fenced block after a line
# `<!-- tests/install/readme_test.sh: NAME -->`.
set -u
source_dir=$1
scratch=$2
readme=$source_dir/README.md
drivers=$source_dir/tests/completion_shells
line='helper reload-launch-agent --s'

for tool in bash zsh fish man; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is needed to follow the README"; exit 1; }
done

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# The lines of the README's block NAME, without the indentation of its fence.
block() {
  local text
  text=$(awk -v marker="<!-- tests/install/readme_test.sh: $1 -->" '
    { trimmed = $0; sub(/^[ \t]+/, "", trimmed) }
    state == 0 { if (trimmed == marker) state = 1; next }
    state == 1 { if (trimmed !~ /^```/) exit 1; match($0, /^[ \t]*/); indent = RLENGTH; state = 2; next }
    state == 2 { if (trimmed == "```") { state = 3; exit } print substr($0, indent + 1) }
    END { if (state != 3) exit 1 }' "$readme") || { echo "README.md has no block $1" >&2; return 1; }
  printf '%s\n' "$text"
}

# Runs a README block with sh in the source folder; its output goes to a log shown on failure.
run_block() {
  local name=$1 commands
  commands=$(block "$name") || { fail "block $name"; return 1; }
  if ! (cd "$source_dir" && sh -e -x -c "$commands") >"$scratch/$name.log" 2>&1; then
    cat "$scratch/$name.log"
    fail "the README's $name commands"
    return 1
  fi
}

# expect_completion SHELL HOW ACTUAL: the shell offered `--service-identifier` alone.
expect_completion() {
  local expected=--service-identifier
  [ "$1" = bash ] || expected=$'--service-identifier\n--'
  [ "$3" = "$expected" ] || fail "$1 ($2) completed '$line' to:"$'\n'"$3"
}

# Completes the line in SHELL started with the start-up files of the home folder HOME_DIR.
complete_in() {
  local shell=$1 home_dir=$2 work
  work=$(mktemp -d "$scratch/work.XXXXXX")
  case $shell in
    bash)
      # An interactive shell's PS1, which bash-completion's loader asks for.
      (cd "$work" && HOME=$home_dir PS1='$ ' bash "$drivers/bash_complete.sh" "$home_dir/.bashrc" off $line 2>&1) ;;
    zsh | fish)
      (cd "$work" && HOME=$home_dir zsh "$drivers/pty_complete.zsh" "$shell-home" - "$line" 2>&1) ;;
  esac
}

rm -rf "$scratch"
mkdir -p "$scratch"
home=$scratch/home
mkdir -p "$home"
unset XDG_DATA_HOME XDG_DATA_DIRS XDG_CONFIG_HOME BASH_COMPLETION_USER_DIR ZDOTDIR MANPATH CDPATH
export HOME=$home
export PATH=$home/.local/bin:$PATH

if ! run_block install; then
  echo "$failures failure(s)"
  exit 1
fi

prefix=$home/.local
installed=(bin/helper share/man/man1/helper.1 share/bash-completion/completions/helper
           share/zsh/site-functions/_helper share/fish/vendor_completions.d/helper.fish)
for f in "${installed[@]}"; do
  [ -s "$prefix/$f" ] || fail "not installed: ~/.local/$f"
done
[ "$(command -v helper)" = "$prefix/bin/helper" ] || fail "helper on PATH is '$(command -v helper)'"
if [ "$(uname -s)" = Linux ]; then
  readelf -S "$prefix/bin/helper" | grep -q '\.symtab' && fail "the installed helper is not stripped"
fi
page=$(MANPAGER=cat MANWIDTH=80 LC_ALL=C man helper 2>&1) || fail "man helper: $page"
for heading in NAME SYNOPSIS DESCRIPTION OPTIONS COMMANDS 'EXIT STATUS' ENVIRONMENT FILES EXAMPLES 'SEE ALSO'; do
  printf '%s\n' "$page" | grep -qx "$heading" || fail "man helper has no section $heading"
done

# From the installed files: bash through bash-completion, zsh through fpath, fish as it is.
case $(uname -s) in
  Darwin) block bash-homebrew >"$home/.bashrc" || fail "block bash-homebrew" ;;
  *) block bash-debian >"$home/.bashrc" || fail "block bash-debian" ;;
esac
block zsh >"$home/.zshrc" || fail "block zsh"
for shell in bash zsh fish; do
  expect_completion "$shell" "installed" "$(complete_in "$shell" "$home")"
done

# Without installing: another home folder, which holds no completion files, and the start-up
# lines that load each script from the program.
source_home=$scratch/source-home
mkdir -p "$source_home/.config/fish"
block bash-source >"$source_home/.bashrc" || fail "block bash-source"
block zsh-source >"$source_home/.zshrc" || fail "block zsh-source"
block fish-source >"$source_home/.config/fish/config.fish" || fail "block fish-source"
for shell in bash zsh fish; do
  expect_completion "$shell" "sourced" "$(complete_in "$shell" "$source_home")"
done

if run_block uninstall; then
  for f in "${installed[@]}"; do
    [ ! -e "$prefix/$f" ] || fail "left after uninstalling: ~/.local/$f"
  done
fi

if [ $failures -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "the README's commands install helper, set up completion in bash, zsh and fish, and uninstall it"
