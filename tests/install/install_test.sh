#!/bin/sh
# Usage: install_test.sh <build dir> <scratch prefix>
set -eu
build=$1
prefix=$2
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

status=0
for f in bin/helper \
         share/bash-completion/completions/helper \
         share/zsh/site-functions/_helper \
         share/fish/vendor_completions.d/helper.fish \
         share/man/man1/helper.1; do
  if [ ! -s "$prefix/$f" ]; then
    echo "missing or empty: $f"
    status=1
  fi
done
[ $status -eq 0 ] || exit $status

head -n 1 "$prefix/share/zsh/site-functions/_helper" | grep -qx '#compdef helper' || { echo "zsh file does not start with #compdef helper"; exit 1; }
tail -n 1 "$prefix/share/bash-completion/completions/helper" | grep -qx 'complete -o filenames -F _helper helper' || { echo "bash script lacks its registration line"; exit 1; }
head -n 1 "$prefix/share/fish/vendor_completions.d/helper.fish" | grep -q '^function __helper_should_offer_completions_for' || { echo "fish script does not start with its condition function"; exit 1; }

if command -v man >/dev/null 2>&1; then
  rendered=$(LC_ALL=C MANPAGER=cat MANWIDTH=80 man -l "$prefix/share/man/man1/helper.1" 2>&1) || { echo "man -l failed: $rendered"; exit 1; }
  echo "$rendered" | grep -q 'reload-launch-agent' || { echo "rendered page lacks the subcommand:"; echo "$rendered"; exit 1; }
  echo "$rendered" | grep -q 'service-identifier' || { echo "rendered page lacks the option"; exit 1; }
fi
echo "installed and rendered"
