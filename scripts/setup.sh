#!/usr/bin/env bash
# Installs what is missing, with apt-get on Debian/Ubuntu or Homebrew on macOS. Nothing is
# downloaded by the build itself.
#   scripts/setup.sh run   what building and running the helper needs: a compiler, CMake, Ninja,
#                          utf8proc and (on Linux) lld, which links the release
#   scripts/setup.sh       that and what the tests, fuzzing and benchmarks need (RapidJSON among
#                          them, which reads the JSON description back)
set -euo pipefail

debian_run=(cmake ninja-build g++ libutf8proc-dev lld)
debian_test=(
  clang clang-format clang-tidy libclang-rt-14-dev libc++-14-dev libc++abi-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev rapidjson-dev
  bash bash-completion zsh fish man-db groff-base mandoc valgrind hyperfine python3
)
# The compiler on macOS is Apple's (Xcode Command Line Tools); the release links dynamically there.
brew_run=(cmake ninja utf8proc)
brew_test=(clang-format googletest google-benchmark rapidjson bash bash-completion@2 zsh fish groff mandoc hyperfine)

case ${1:-all} in
  run) debian_packages=("${debian_run[@]}") brew_packages=("${brew_run[@]}") ;;
  all) debian_packages=("${debian_run[@]}" "${debian_test[@]}") brew_packages=("${brew_run[@]}" "${brew_test[@]}") ;;
  *) echo "usage: scripts/setup.sh [run]" >&2; exit 2 ;;
esac

if [ "$(uname -s)" = Darwin ]; then
  command -v brew >/dev/null || { echo "setup: Homebrew is needed on macOS" >&2; exit 1; }
  missing=()
  for p in "${brew_packages[@]}"; do brew list --formula "$p" >/dev/null 2>&1 || missing+=("$p"); done
  [ ${#missing[@]} -eq 0 ] || brew install "${missing[@]}"
  exit 0
fi

command -v apt-get >/dev/null || { echo "setup: apt-get or brew is needed" >&2; exit 1; }
missing=()
for p in "${debian_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
