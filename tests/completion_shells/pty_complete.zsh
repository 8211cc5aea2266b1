#!/usr/bin/env zsh
# Completes command lines in an interactive zsh or fish on a pseudo-terminal (zsh/zpty): types each
# line, presses a key bound to the shell's own completion, and prints the candidates that the
# completion produced, one a line, each line's list ended by a line "--".
#
# Usage: pty_complete.zsh MODE SCRIPT LINE...
#   MODE zsh-fpath:  SCRIPT is a folder holding the completion file (named after its function),
#                    put on fpath before compinit, which autoloads it.
#   MODE zsh-source: SCRIPT is the completion file, sourced after compinit.
#   MODE fish:       SCRIPT is the completion script, sourced.
#   MODE zsh-home, fish-home: SCRIPT is not used ("-"); the shell starts as a login shell with
#                    the user's own start-up files from $HOME (~/.zprofile and ~/.zshrc,
#                    ~/.config/fish/config.fish), as a user's terminal does, and completes with
#                    what they set up. fish runs in private mode, which keeps no history in
#                    $HOME.
# The candidates are those that zsh's compadd receives (sorted, without duplicates), or the first
# column of fish's `complete -C` on the line (cursor at its end), which is what Tab shows.

emulate -R zsh
zmodload zsh/zpty || exit 1

mode=$1
script=$2
shift 2

capture=$PWD/.capture
setup=$PWD/.setup
export TERM=xterm

case $mode in
zsh-fpath|zsh-source|zsh-home)
    {
        print -r -- "PS1='> '"
        print -r -- 'unsetopt beep auto_menu auto_list list_beep'
        print -r -- 'bindkey -e'
        [[ $mode == zsh-fpath ]] && print -r -- "fpath=(${(q)script} \$fpath)"
        [[ $mode != zsh-home ]] && print -r -- 'autoload -Uz compinit && compinit -u -D'
        [[ $mode == zsh-source ]] && print -r -- "source ${(q)script}"
        print -r -- "typeset -g capture_file=${(q)capture}"
        # Every candidate that a completion function offers reaches compadd; calls that only
        # compute matches (-O, -A, -D) are passed through untouched.
        print -r -- 'compadd() {
    if (( ${@[(I)-[OAD]]} )); then builtin compadd "$@"; return; fi
    local -a found
    builtin compadd -O found "$@"
    (( ${#found} )) && print -rl -- "${found[@]}" >> $capture_file
    builtin compadd "$@"
}'
        print -r -- 'capture-complete() { zle complete-word; print -r -- @@DONE@@ >> $capture_file; }'
        print -r -- 'zle -N capture-complete'
        print -r -- "bindkey '^G' capture-complete"
    } > $setup
    if [[ $mode == zsh-home ]]; then zpty shell zsh -l -i; else zpty shell zsh -f -i; fi
    ;;
fish|fish-home)
    {
        print -r -- 'set -g fish_greeting'
        [[ $mode == fish ]] && print -r -- "source ${(q)script}"
        print -r -- "function capture; complete -C(commandline) > ${(q)capture}; echo @@DONE@@ >> ${(q)capture}; end"
        print -r -- 'bind \cg capture'
    } > $setup
    if [[ $mode == fish-home ]]; then zpty shell fish --private -l -i; else zpty shell fish --no-config -i; fi
    ;;
*)
    print -u2 "unknown mode $mode"
    exit 2
    ;;
esac

drain() {
    local chunk
    while zpty -rt shell chunk 2> /dev/null; do :; done
}

# Waits until the capture file ends with the marker; gives up after about 20 seconds.
wait_for_marker() {
    local -i tries=0
    while (( tries++ < 400 )); do
        drain
        [[ -f $capture && "$(tail -n 1 $capture)" == @@DONE@@ ]] && return 0
        sleep 0.05
    done
    return 1
}

: >| $capture
zpty -w shell "source ${(q)setup}; echo @@DONE@@ >> ${(q)capture}"
wait_for_marker || { print -r -- "the shell did not start"; exit 1; }

for line in "$@"; do
    : >| $capture
    zpty -w -n shell "$line"$'\C-g'
    if wait_for_marker; then
        if [[ $mode == fish* ]]; then
            grep -v '^@@DONE@@$' $capture | cut -f 1
        else
            grep -v '^@@DONE@@$' $capture | LC_ALL=C sort -u
        fi
    else
        print -r -- "no completion finished"
    fi
    print -r -- "--"
    zpty -w -n shell $'\C-e\C-u'
    drain
done

zpty -d shell
