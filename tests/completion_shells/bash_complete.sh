#!/bin/bash
# Completes one command line the way bash's programmable completion does: sources a completion
# script, fills COMP_WORDS, COMP_CWORD, COMP_LINE and COMP_POINT, calls the registered function and
# prints COMPREPLY, one candidate a line.
#
# Usage: bash_complete.sh SCRIPT on|off WORD...
#   SCRIPT: a completion script, or start-up lines that set one up (as a ~/.bashrc loading
#           bash-completion does).
#   on|off: extglob, history and posix as the caller's shell has them; the completion must leave
#           them so, else a line "options changed" is printed first.
#   WORD...: the command line; the last word is the one being completed, the cursor at its end.
#            COMPLETION_POINT, when set, places the cursor at that offset of the line instead.

script=$1
state=$2
shift 2

source "${script}" || exit 1

words=("$@")
# As bash does on Tab: a command without a completion of its own gets the default one (complete
# -D), which bash-completion uses to load the command's script on first use.
if ! complete -p "${words[0]}" >/dev/null 2>&1; then
    default=$(complete -p -D) || exit 1
    loader=${default#*-F }
    loader=${loader%% *}
    "${loader}" "${words[0]}" "${words[-1]}" "${words[-2]}"
fi
registration=$(complete -p "${words[0]}") || exit 1
function_name=${registration#*-F }
function_name=${function_name%% *}

COMP_WORDS=("${words[@]}")
COMP_CWORD=$((${#words[@]} - 1))
COMP_LINE="${words[*]}"
COMP_POINT=${COMPLETION_POINT:-${#COMP_LINE}}
COMPREPLY=()

if [[ "${state}" == on ]]; then
    shopt -s extglob
    set -o history
    set -o posix
else
    shopt -u extglob
    set +o history
    set +o posix
fi
before="$(shopt -p extglob; shopt -po history posix)"
"${function_name}" "${words[0]}" "${words[COMP_CWORD]}" "${words[COMP_CWORD - 1]}"
after="$(shopt -p extglob; shopt -po history posix)"
set +o posix

if [[ "${before}" != "${after}" ]]; then
    echo "options changed"
fi
if [[ "${#COMPREPLY[@]}" -gt 0 ]]; then
    printf '%s\n' "${COMPREPLY[@]}"
fi
