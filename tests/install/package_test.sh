#!/usr/bin/env bash
# Usage: package_test.sh <source dir> <build dir> <scratch dir> <C++ compiler> <build type>
#                        <compiler flags> <linker flags>
# The library as another project uses it. Installs the package (the install component `cairn` of
# the build) into a scratch prefix; configures, builds and installs examples/ as a project of its
# own that finds the package there, with the build's compiler; runs the installed example's help,
# an error, and its completion in bash, zsh and fish through the scripts its install placed. Then
# builds the example once more in a scratch project that adds the source tree and examples/ with
# add_subdirectory, where the tree must add the library alone and install nothing.
set -u

# What the example answers, as this test checks it; change it with the example.
program=pantry                         # the installed program, and the name of its scripts and page
help_line='USAGE: pantry <subcommand>' # a line of `pantry --help` (status 0)
bad_arguments=(--no-such-option)       # a command line that fails: status 64, a line "Error: ..."
completed='pantry stock add sa'        # a command line whose last word each shell completes
candidates='salt'                      # to these candidates, one a line (here through the call-back)

source_dir=$1
build_dir=$2
scratch=$3
cxx=$4
build_type=$5
cxx_flags=$6
linker_flags=$7
drivers=$source_dir/tests/completion_shells
. "$source_dir/tests/install/readme_support.sh"
passed="the installed package builds the example by find_package and the source tree builds it by add_subdirectory"

for tool in bash zsh fish ninja; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is needed to build and complete the example"; exit 1; }
done

# Runs a step quietly into its log, shown when it fails.
step() {
  local name=$1
  shift
  if ! "$@" >"$scratch/$name.log" 2>&1; then
    tail -n 40 "$scratch/$name.log"
    fail "$name: $*"
    return 1
  fi
}

# The CMake arguments of a scratch build with the compiler and flags of this build.
configure() {
  cmake -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE="$build_type" -DCMAKE_CXX_FLAGS="$cxx_flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$linker_flags" "$@"
}

rm -rf "$scratch"
mkdir -p "$scratch"
package=$scratch/cairn
step install-package cmake --install "$build_dir" --component cairn --prefix "$package" || finish "$passed"

# The public headers alone, and the files that find_package reads.
headers=$(cd "$source_dir/include" && find cairn -type f | LC_ALL=C sort)
installed_headers=$(cd "$package/include" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$installed_headers" = "$headers" ] ||
  fail "the package's headers are not include/cairn's:"$'\n'"$(diff <(printf '%s\n' "$headers") <(printf '%s\n' "$installed_headers"))"
for f in cairnConfig.cmake cairnConfigVersion.cmake Findutf8proc.cmake cairnProgramFiles.cmake cairnTargets.cmake; do
  [ -s "$package/lib/cmake/cairn/$f" ] || fail "the package lacks lib/cmake/cairn/$f"
done

# The example as a project of its own, on the installed package.
installed=$scratch/installed
step configure-example configure -S "$source_dir/examples" -B "$scratch/example-build" \
  -DCMAKE_PREFIX_PATH="$package" -DCMAKE_INSTALL_PREFIX="$installed" || finish "$passed"
step build-example cmake --build "$scratch/example-build" --parallel || finish "$passed"
step install-example cmake --install "$scratch/example-build" || finish "$passed"
bash_script=$installed/share/bash-completion/completions/$program
zsh_folder=$installed/share/zsh/site-functions
fish_script=$installed/share/fish/vendor_completions.d/$program.fish
for f in "$installed/bin/$program" "$bash_script" "$zsh_folder/_$program" "$fish_script" \
         "$installed/share/man/man1/$program.1"; do
  [ -s "$f" ] || fail "the example's install did not place ${f#"$installed"/}"
done

output=$("$installed/bin/$program" --help 2>&1)
status=$?
[ $status -eq 0 ] || fail "$program --help ended with status $status"
printf '%s\n' "$output" | grep -qxF -- "$help_line" || fail "$program --help does not write '$help_line':"$'\n'"$output"
output=$("$installed/bin/$program" "${bad_arguments[@]}" 2>&1 >/dev/null)
status=$?
[ $status -eq 64 ] || fail "$program ${bad_arguments[*]} ended with status $status"
printf '%s\n' "$output" | grep -q '^Error: ' || fail "$program ${bad_arguments[*]} wrote no error line:"$'\n'"$output"

# Each shell completes the line through the installed script, with the installed program on PATH
# and a scratch home folder.
work=$scratch/shells
mkdir -p "$work"
in_shell() {
  (cd "$work" && env HOME="$work" XDG_CONFIG_HOME="$work/.config" XDG_DATA_HOME="$work/.local/share" \
    XDG_CACHE_HOME="$work/.cache" PATH="$installed/bin:$PATH" "$@" 2>&1)
}
read -r -a words <<<"$completed"
actual=$(in_shell bash "$drivers/bash_complete.sh" "$bash_script" off "${words[@]}")
[ "$actual" = "$candidates" ] || fail "bash completed '$completed' to:"$'\n'"$actual"
actual=$(in_shell zsh "$drivers/pty_complete.zsh" zsh-fpath "$zsh_folder" "$completed")
[ "$actual" = "$candidates"$'\n'-- ] || fail "zsh completed '$completed' to:"$'\n'"$actual"
actual=$(in_shell zsh "$drivers/pty_complete.zsh" fish "$fish_script" "$completed")
[ "$actual" = "$candidates"$'\n'-- ] || fail "fish completed '$completed' to:"$'\n'"$actual"

# The example once more, from the source tree: a project that adds it and examples/.
consumer=$scratch/consumer
mkdir -p "$consumer"
cat >"$consumer/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(consumer LANGUAGES CXX)
add_subdirectory("$source_dir" cairn)
add_subdirectory("$source_dir/examples" examples)
# Added by another project, the tree builds the library alone.
get_property(folders DIRECTORY "$source_dir" PROPERTY SUBDIRECTORIES)
if(NOT folders STREQUAL "$source_dir/cli")
  message(FATAL_ERROR "the source tree added \${folders}, not the library alone")
endif()
EOF
step configure-consumer configure -S "$consumer" -B "$consumer/build" || finish "$passed"
step build-consumer cmake --build "$consumer/build" --parallel || finish "$passed"
output=$("$consumer/build/examples/$program/$program" --help 2>&1) ||
  fail "$program --help, built by add_subdirectory, failed: $output"
step install-consumer cmake --install "$consumer/build" --prefix "$consumer/prefix" || finish "$passed"
[ -z "$(find "$consumer/prefix" -type f 2>/dev/null)" ] ||
  fail "the project that adds the source tree installs:"$'\n'"$(cd "$consumer/prefix" && find . -type f)"
finish "$passed"
