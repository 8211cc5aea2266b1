#!/bin/sh
# Stands in for launchctl in tests. Called as `fake_launchctl.sh <subcommand> <plist>`, it
# appends one record to launchctl.log in the folder of <plist>:
#   call
#   arg <each argument>
#   env <each environment variable, in sorted order>
# and then, steered by files the test puts in that folder:
#   <subcommand>.flood       holds a byte count written to standard output
#   <subcommand>.grandchild  starts a background sleep that keeps standard output open and
#                            writes its process id to grandchild.pid
#   <subcommand>.sleep       holds a number of seconds (a decimal fraction) the script waits first
#   <subcommand>.signal      holds a signal name the script sends itself
#   <subcommand>.status      holds the exit status (default 0)
# The child's PATH is only /usr/bin, so only builtins and tools found on both systems are used.

folder=.
case $2 in
  */*) folder=${2%/*} ;;
esac
log=$folder/launchctl.log

{
  echo call
  for argument in "$@"; do
    printf 'arg %s\n' "$argument"
  done
  # The shell adds these of its own accord; they are not what the caller passed.
  /usr/bin/env | /usr/bin/sort | while IFS= read -r variable; do
    case $variable in
      PWD=* | OLDPWD=* | SHLVL=* | _=*) ;;
      *) printf 'env %s\n' "$variable" ;;
    esac
  done
} >>"$log"

if [ -f "$folder/$1.sleep" ]; then
  read -r seconds <"$folder/$1.sleep"
  /bin/sleep "$seconds"
fi

if [ -f "$folder/$1.flood" ]; then
  read -r bytes <"$folder/$1.flood"
  /usr/bin/head -c "$bytes" /dev/zero || exit 90
fi

if [ -f "$folder/$1.grandchild" ]; then
  /bin/sleep 120 2>/dev/null &
  echo $! >"$folder/grandchild.pid"
fi

if [ -f "$folder/$1.signal" ]; then
  read -r signal <"$folder/$1.signal"
  kill -s "$signal" $$
  # Still here: the signal was ignored or blocked.
  exit 91
fi

status=0
if [ -f "$folder/$1.status" ]; then
  read -r status <"$folder/$1.status"
fi
exit "$status"
