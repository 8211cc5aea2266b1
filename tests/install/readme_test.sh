#!/usr/bin/env bash
# Usage: readme_test.sh <source dir> <release archive> <scratch dir>
# Follows README.md as a new user would, in a clone made of the release archive (unpacked in the
# scratch folder, so that the build never touches the source tree) and with a scratch home folder:
# runs its install command; checks what it placed (a stripped program, `man helper`, three
# completion scripts) and its table of exit statuses against the manual's; adds ~/.local/bin to
# PATH as it says for bash, zsh and fish, each of which then finds `helper` as a login shell; sets
# up completion from the installed files and without installing them, and checks that each shell,
# started as a login shell, completes `helper reload-launch-agent --s` to `--service-identifier`;
# then runs its uninstall, after which ~/.local is as it was before the install. The commands are
# the README's own: each is the fenced block after a line `<!-- tests/install/readme_test.sh: NAME -->`.
set -u
source_dir=$1
archive=$2
scratch=$3
readme=$source_dir/README.md
drivers=$source_dir/tests/completion_shells
line='helper reload-launch-agent --s'
. "$source_dir/tests/install/readme_support.sh"

for tool in bash zsh fish man python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is needed to follow the README"; exit 1; }
done

passed="the README's commands install helper, put it on PATH, set up completion in bash, zsh and fish and uninstall it"

block() {
  readme_block "$readme" "tests/install/readme_test.sh: $1"
}

# Runs a README block with sh in the clone; its output goes to a log shown on failure.
run_block() {
  local name=$1 commands
  commands=$(block "$name") || { fail "block $name"; return 1; }
  if ! (cd "$clone" && sh -e -x -c "$commands") >"$scratch/$name.log" 2>&1; then
    cat "$scratch/$name.log"
    fail "the README's $name commands"
    return 1
  fi
}

# Runs a README block of fish commands in fish, with the home folder HOME_DIR.
run_fish_block() {
  local name=$1 home_dir=$2 commands
  commands=$(block "$name") || { fail "block $name"; return 1; }
  HOME=$home_dir fish -c "$commands" || fail "the README's $name commands"
}

# Sets up PATH in HOME_DIR as the README says: the bash and zsh lines go to the start-up file
# that the first line of their block names ("# ~/.profile"), the fish command runs once.
set_up_path() {
  local home_dir=$1 name commands file
  for name in path-bash path-zsh; do
    commands=$(block "$name") || { fail "block $name"; continue; }
    file=$(printf '%s\n' "$commands" | sed -n '1s|^# ~/\([^ ]*\)$|\1|p')
    [ -n "$file" ] || { fail "block $name does not start with the start-up file it goes in"; continue; }
    printf '%s\n' "$commands" >>"$home_dir/$file"
  done
  run_fish_block path-fish "$home_dir"
}

# expect_completion SHELL HOW ACTUAL: the shell offered `--service-identifier` alone.
expect_completion() {
  local expected=--service-identifier
  [ "$1" = bash ] || expected=$'--service-identifier\n--'
  [ "$3" = "$expected" ] || fail "$1 ($2) completed '$line' to:"$'\n'"$3"
}

# Completes the line in SHELL, started as a login shell with the start-up files of the home folder
# HOME_DIR and a PATH without ~/.local/bin, which the start-up files add.
complete_in() {
  local shell=$1 home_dir=$2 work
  work=$(mktemp -d "$scratch/work.XXXXXX")
  case $shell in
    bash)
      # An interactive shell's PS1, which bash-completion's loader asks for.
      (cd "$work" && HOME=$home_dir PATH=$base_path PS1='$ ' \
        bash -l "$drivers/bash_complete.sh" "$home_dir/.bashrc" off $line 2>&1) ;;
    zsh | fish)
      (cd "$work" && HOME=$home_dir PATH=$base_path zsh "$drivers/pty_complete.zsh" "$shell-home" - "$line" 2>&1) ;;
  esac
}

# The entries of ~/.local, one a line.
prefix_entries() {
  (cd "$prefix" && find . | LC_ALL=C sort)
}

# "STATUS<tab>TEXT" for each status of the manual page's EXIT STATUS, the text as plain text.
manual_exit_statuses() {
  awk '
    /^\.SH/ { inside = ($0 == ".SH \"EXIT STATUS\""); next }
    !inside || $0 == ".TP" { next }
    /^\.B "/ { if (status != "") print status "\t" text; status = $0; gsub(/^\.B "|"$/, "", status); text = ""; next }
    { text = text (text == "" ? "" : " ") $0 }
    END { if (status != "") print status "\t" text }' "$1" |
    sed 's/\\(dq/"/g; s/\\-/-/g; s/\\&//g; s/\\e/\\/g'
}

# The same from the README's table under "## Exit statuses", without the code marks.
readme_exit_statuses() {
  awk -F ' [|] ' '
    /^## / { inside = ($0 == "## Exit statuses"); next }
    inside && /^[|] [0-9]+ [|] / { sub(/^[|] /, "", $1); sub(/ [|]$/, "", $2); print $1 "\t" $2 }' "$readme" |
    tr -d '`'
}

rm -rf "$scratch"
mkdir -p "$scratch/clone"
tar -xzf "$archive" -C "$scratch/clone" || { fail "could not unpack $archive"; finish "$passed"; }
clone=$(find "$scratch/clone" -mindepth 1 -maxdepth 1 -type d)
home=$scratch/home
prefix=$home/.local
unset XDG_DATA_HOME XDG_DATA_DIRS XDG_CONFIG_HOME BASH_COMPLETION_USER_DIR ZDOTDIR MANPATH CDPATH
export HOME=$home
base_path=$PATH
# Another program in the prefix, which the uninstall leaves with its folder.
mkdir -p "$prefix/bin"
printf '#!/bin/sh\n' >"$prefix/bin/other-program"
chmod +x "$prefix/bin/other-program"
before=$(prefix_entries)

run_block install || finish "$passed"
installed=(bin/helper share/man/man1/helper.1 share/bash-completion/completions/helper
           share/zsh/site-functions/_helper share/fish/vendor_completions.d/helper.fish)
for f in "${installed[@]}"; do
  [ -s "$prefix/$f" ] || fail "not installed: ~/.local/$f"
done
if [ "$(uname -s)" = Linux ]; then
  readelf -S "$prefix/bin/helper" | grep -q '\.symtab' && fail "the installed helper is not stripped"
fi

# PATH: each shell, started as a login shell, finds the installed helper.
set_up_path "$home"
for shell in bash zsh fish; do
  found=$(HOME=$home PATH=$base_path "$shell" -l -c 'command -v helper' 2>&1)
  [ "$found" = "$prefix/bin/helper" ] || fail "a login $shell finds helper at '$found'"
done

page=$(PATH=$prefix/bin:$base_path MANPAGER=cat MANWIDTH=80 LC_ALL=C man helper 2>&1) || fail "man helper: $page"
for heading in NAME SYNOPSIS DESCRIPTION OPTIONS COMMANDS 'EXIT STATUS' ENVIRONMENT FILES EXAMPLES 'SEE ALSO'; do
  printf '%s\n' "$page" | grep -qx "$heading" || fail "man helper has no section $heading"
done
manual=$(manual_exit_statuses "$prefix/share/man/man1/helper.1")
[ -n "$manual" ] && [ "$(readme_exit_statuses)" = "$manual" ] ||
  fail "the README's exit statuses:"$'\n'"$(readme_exit_statuses)"$'\n'"the manual's:"$'\n'"$manual"

# On its first interactive start fish makes completions from every manual page on the man path,
# in the background; here that runs first and to its end, on the prefix's pages alone.
HOME=$home PATH=$prefix/bin:$base_path MANPATH=$prefix/share/man fish -c fish_update_completions >/dev/null
generated=$prefix/share/fish/generated_completions/helper.fish
grep -q -- '-l service-identifier' "$generated" 2>/dev/null || fail "fish made no completions from the manual page"

# From the installed files: bash through bash-completion, zsh through fpath, fish as it is.
case $(uname -s) in
  Darwin) block bash-homebrew >>"$home/.bashrc" || fail "block bash-homebrew" ;;
  *) block bash-debian >>"$home/.bashrc" || fail "block bash-debian" ;;
esac
block zsh >>"$home/.zshrc" || fail "block zsh"
for shell in bash zsh fish; do
  expect_completion "$shell" "installed" "$(complete_in "$shell" "$home")"
done

# Without installing: another home folder, with the program alone on its PATH (no completion files,
# no manual page, so fish has made no completions of its own for it), and the start-up lines that
# load each script from the program.
source_home=$scratch/source-home
mkdir -p "$source_home/.local/bin" "$source_home/.config/fish" "$source_home/.local/share/fish/generated_completions"
cp "$prefix/bin/helper" "$source_home/.local/bin/"
set_up_path "$source_home"
block bash-source >>"$source_home/.bashrc" || fail "block bash-source"
block zsh-source >>"$source_home/.zshrc" || fail "block zsh-source"
block fish-source >>"$source_home/.config/fish/config.fish" || fail "block fish-source"
for shell in bash zsh fish; do
  expect_completion "$shell" "sourced" "$(complete_in "$shell" "$source_home")"
done

# The uninstall leaves ~/.local as it was, and fish's PATH without it.
if run_block uninstall; then
  after=$(prefix_entries)
  [ "$after" = "$before" ] || fail "~/.local after uninstalling differs from before installing:"$'\n'"$(diff <(printf '%s\n' "$before") <(printf '%s\n' "$after"))"
fi
run_fish_block path-fish-remove "$home"
HOME=$home fish -c 'contains ~/.local/bin $fish_user_paths' && fail "fish keeps ~/.local/bin on PATH"
finish "$passed"
