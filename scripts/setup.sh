#!/usr/bin/env bash
# Installs what the build and the tests need, when something is missing.
# Debian/Ubuntu: apt-get; macOS: Homebrew. Nothing is downloaded by the build itself.
set -euo pipefail

debian_packages=(
  cmake ninja-build g++ clang clang-tidy libclang-rt-14-dev libc++-14-dev libc++abi-14-dev
  libgtest-dev libgmock-dev googletest nlohmann-json3-dev libutf8proc-dev libbenchmark-dev
  bash zsh fish valgrind hyperfine man-db python3 lld
)
brew_packages=(cmake ninja googletest nlohmann-json utf8proc google-benchmark zsh fish hyperfine)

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
