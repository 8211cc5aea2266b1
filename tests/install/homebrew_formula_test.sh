#!/usr/bin/env bash
# Usage: homebrew_formula_test.sh <source dir> <release archive> <scratch dir>
# Builds the release archive as the Homebrew formula in README.md does: unpacks it in a scratch
# folder, runs the formula's install steps there as Homebrew would (its `system` commands, with
# Homebrew's standard CMake arguments; its `install` of files into the prefix's folders; its
# completion scripts, each written by the command it names), then its test block. The formula's
# steps are read from the README, so that they cannot drift from the build: a step this test does
# not know fails it. Also checks that the formula's `url` names the archive and that its
# dependencies are the Homebrew packages that `scripts/setup.sh run` installs.
set -u
source_dir=$1
archive=$2
scratch=$3
readme=$source_dir/README.md
. "$source_dir/tests/install/readme_support.sh"

passed="the README's Homebrew formula builds and installs the release archive"

formula=$(readme_block "$readme" "tests/install/homebrew_formula_test.sh: formula") || exit 1

# The lines of the formula's `def install` or `test do` block, without their indentation.
formula_body() {
  printf '%s\n' "$formula" | awk -v start="$1" '
    { line = $0; sub(/^[ \t]+/, "", line); sub(/[ \t]+$/, "", line) }
    inside && line == "end" { exit }
    inside { print line }
    line == start { inside = 1 }'
}

# The quoted strings of a line of Ruby, one a line, and `*std_cmake_args` where it stands.
ruby_words() {
  printf '%s\n' "$1" | grep -o '"[^"]*"\|\*std_cmake_args' | sed 's/^"\(.*\)"$/\1/'
}

url=$(printf '%s\n' "$formula" | sed -n 's/^ *url "\(.*\)"$/\1/p')
[ "${url##*/}" = "${archive##*/}" ] || fail "the formula's url names '${url##*/}', the archive is ${archive##*/}"

wanted=$(printf '%s\n' "$formula" | sed -n 's/^ *depends_on "\([^"]*\)".*/\1/p' | sort)
installed=$(sed -n 's/^brew_run=(\(.*\))$/\1/p' "$source_dir/scripts/setup.sh" | tr ' ' '\n' | sort)
[ "$wanted" = "$installed" ] || fail "the formula depends on:"$'\n'"$wanted"$'\n'"scripts/setup.sh run installs with Homebrew:"$'\n'"$installed"

rm -rf "$scratch"
mkdir -p "$scratch/unpacked"
tar -xzf "$archive" -C "$scratch/unpacked" || { fail "could not unpack $archive"; finish "$passed"; }
# Homebrew builds in the one folder that the archive holds.
build_dir=$(find "$scratch/unpacked" -mindepth 1 -maxdepth 1)
[ -d "$build_dir" ] && [ "$(printf '%s\n' "$build_dir" | wc -l)" -eq 1 ] || { fail "the archive does not hold one folder"; finish "$passed"; }
prefix=$scratch/prefix
# Homebrew's std_cmake_args, with the prefix of this formula.
std_cmake_args=(-DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_BUILD_TYPE=Release
                -DCMAKE_FIND_FRAMEWORK=LAST -DCMAKE_VERBOSE_MAKEFILE=ON -Wno-dev -DBUILD_TESTING=OFF)

# The file of the prefix where Homebrew puts the completion script of SHELL.
completion_script() {
  case $1 in
    bash) echo "$prefix/etc/bash_completion.d/helper" ;;
    zsh) echo "$prefix/share/zsh/site-functions/_helper" ;;
    fish) echo "$prefix/share/fish/vendor_completions.d/helper.fish" ;;
  esac
}

# Runs one line of the formula's install block in the unpacked folder, as Homebrew would.
install_step() {
  local line=$1 words=() word
  while IFS= read -r word; do
    if [ "$word" = '*std_cmake_args' ]; then words+=("${std_cmake_args[@]}"); else words+=("$word"); fi
  done < <(ruby_words "$line")
  case $line in
    'system '*)
      (cd "$build_dir" && "${words[@]}") >>"$scratch/install.log" 2>&1 || { tail -n 40 "$scratch/install.log"; return 1; } ;;
    'bin.install '* | 'man1.install '*)
      local folder=$prefix/bin
      [ "${line%%.*}" = man1 ] && folder=$prefix/share/man/man1
      mkdir -p "$folder" && (cd "$build_dir" && mv "${words[0]}" "$folder/") ;;
    'generate_completions_from_executable(bin/"helper", shell_parameter_format: '*)
      # Homebrew runs the program once per shell, with SHELL naming it, and writes its output to
      # the shell's folder of the prefix.
      local shell script
      for shell in bash zsh fish; do
        script=$(completion_script "$shell")
        mkdir -p "${script%/*}"
        SHELL=$shell "$prefix/bin/helper" "${words[1]}$shell" >"$script" || return 1
      done ;;
    *)
      echo "this test does not know the formula's install step: $line"
      return 1 ;;
  esac
}

steps=$(formula_body "def install")
[ -n "$steps" ] || fail "the formula has no install steps"
while IFS= read -r line; do
  [ -n "$line" ] || continue
  install_step "$line" || { fail "the formula's install step: $line"; finish "$passed"; }
done <<<"$steps"

find "$build_dir" -name CTestTestfile.cmake | grep -q . && fail "the formula's build configures the tests"
for f in bin/helper share/man/man1/helper.1 etc/bash_completion.d/helper share/zsh/site-functions/_helper \
         share/fish/vendor_completions.d/helper.fish; do
  [ -s "$prefix/$f" ] || fail "the formula did not install $f"
done
# Each script is the one that the program writes for that shell by its name.
for shell in bash zsh fish; do
  script=$(completion_script "$shell")
  [ "$(cat "$script")" = "$("$prefix/bin/helper" --generate-completion-script "$shell")" ] ||
    fail "the formula's $shell script is not helper's $shell script"
done

# The test block: each `assert_match TEXT, shell_output("#{bin}/helper ARGUMENTS")`.
checks=$(formula_body "test do")
[ -n "$checks" ] || fail "the formula has no test"
while IFS= read -r line; do
  [ -n "$line" ] || continue
  case $line in
    'assert_match "'*'", shell_output("#{bin}/helper'*'")')
      expected=$(ruby_words "$line" | sed -n 1p)
      command=$(ruby_words "$line" | sed -n 2p)
      read -r -a arguments <<<"${command#\#\{bin\}/helper}"
      output=$("$prefix/bin/helper" "${arguments[@]}" 2>&1) || fail "the formula's test: $line: $output"
      [[ $output == *"$expected"* ]] || fail "the formula's test: $line; the output was:"$'\n'"$output" ;;
    *) fail "this test does not know the formula's test step: $line" ;;
  esac
done <<<"$checks"
finish "$passed"
