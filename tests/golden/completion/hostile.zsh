#compdef ho'st"$(touch pwned-root)?ile

__@686f277374222428746f7563682070776e65642d726f6f74290a696c65_complete() {
    local -ar non_empty_completions=("${@:#(|:*)}")
    local -ar empty_completions=("${(M)@:#(|:*)}")
    _describe -V '' non_empty_completions -- empty_completions -P "''"
}

__@686f277374222428746f7563682070776e65642d726f6f74290a696c65_custom_complete() {
    local -a completions
    completions=("${(@f)"$("${command_name}" "${@}" "${command_line[@]}")"}")
    # The last line is the blank line that the program adds for zsh.
    if [[ "${#completions[@]}" -gt 1 ]]; then
        __@686f277374222428746f7563682070776e65642d726f6f74290a696c65_complete "${(@)completions[1,-2]}"
    fi
}

__@686f277374222428746f7563682070776e65642d726f6f74290a696c65_cursor_index_in_current_word() {
    if [[ -z "${QIPREFIX}${IPREFIX}${PREFIX}" ]]; then
        printf 0
    else
        printf %s "${#${(z)LBUFFER}[-1]}"
    fi
}

_@686f277374222428746f7563682070776e65642d726f6f74290a696c65() {
    emulate -RL zsh -G
    setopt extendedglob nullglob numericglobsort
    unsetopt aliases banghist

    local -xr CLI_SHELL=zsh
    local -x CLI_SHELL_VERSION
    CLI_SHELL_VERSION="$(builtin emulate zsh -c 'printf %s "${ZSH_VERSION}"')"
    local -r CLI_SHELL_VERSION

    local context state state_descr line
    local -A opt_args

    local -r command_name="${words[1]}"
    local -ar command_line=("${words[@]}")
    local -ir current_word_index="$((CURRENT - 1))"

    local -i ret=1
    local -ar arg_specs=(
        '(-h --help)'{-h,--help}'[Show help information.]'
        '(-): :->command'
        '(-)*:: :->arg'
    )
    _arguments -w -s -S : "${arg_specs[@]}" && ret=0
    case "${state}" in
    command)
        local -ar subcommands=(
            'le'\''af\:$(touch pwned-leaf)'$'\n''`touch pwned-leafb`*:it'\''s "q" \ $(touch pwned-leaf) `touch pwned-leafb` a:b [x] {c,d} * ~ %F'$'\n''next; touch pwned-leafc'
            'plain:it'\''s "q" \ $(touch pwned-plain) `touch pwned-plainb` a:b [x] {c,d} * ~ %F'$'\n''next; touch pwned-plainc'
            'help:Show subcommand help information.'
        )
        _describe -V subcommand subcommands
        ;;
    arg)
        case "${words[1]}" in
        plain|help)
            "_@686f277374222428746f7563682070776e65642d726f6f74290a696c65_${words[1]}"
            ;;
        'le'\''af:$(touch pwned-leaf)'$'\n''`touch pwned-leafb`*')
            "_@686f277374222428746f7563682070776e65642d726f6f74290a696c65_@6c652761663a2428746f7563682070776e65642d6c656166290a60746f7563682070776e65642d6c65616662602a"
            ;;
        esac
        ;;
    esac

    return "${ret}"
}

_@686f277374222428746f7563682070776e65642d726f6f74290a696c65_@6c652761663a2428746f7563682070776e65642d6c656166290a60746f7563682070776e65642d6c65616662602a() {
    local -i ret=1
    local -ar ___x_x24_x28touch_x20pwned_long_x29_x3a_x5by_x5d=('plain' 'two words' 'it'\''s' '$(touch pwned-value)' 'a\:b\\c' '`touch pwned-tick`' 'line'$'\n''break' '*' '{e,f}')
    local -ar _it_x27s_x20_x22q_x22_x20_x5c_x20_x24_x28touch_x20pwned_positional_x29_x20_x60touch_x20pwned_positionalb_x60_x20a_x3ab_x20_x5bx_x5d_x20_x7bc_x2cd_x7d_x20_x2a_x20_x7e_x20_x25F_x0anext_x3b_x20touch_x20pwned_positionalc=('plain' 'two words' 'it'\''s' '$(touch pwned-value)' 'a\:b\\c' '`touch pwned-tick`' 'line'$'\n''break' '*' '{e,f}')
    local -ar arg_specs=(
        '(-'\'' --x$(touch pwned-long)\:\[y\] -d"q`touch pwned-dash`)'{'-'\''','--x$(touch pwned-long)\:\[y\]','-d"q`touch pwned-dash`'}'[it'\''s "q" \\ $(touch pwned-abstract) `touch pwned-abstractb` a\:b \[x\] {c,d} * ~ %F'$'\n''next; touch pwned-abstractc]:it'\''s "q" \\ $(touch pwned-valuename) `touch pwned-valuenameb` a\:b \[x\] {c,d} * ~ %F'$'\n''next; touch pwned-valuenamec:{__@686f277374222428746f7563682070776e65642d726f6f74290a696c65_complete "${___x_x24_x28touch_x20pwned_long_x29_x3a_x5by_x5d[@]}"}'
        '--input[it'\''s "q" \\ $(touch pwned-input) `touch pwned-inputb` a\:b \[x\] {c,d} * ~ %F'$'\n''next; touch pwned-inputc]:input:_files -g '\''*.j'\''\'\'''\''son *.x\(e:touch pwned-qualifier:\) *.\*'\'''
        '--run[The command runs\: that is its purpose.]:run:{local -a list;list=(${(f)"$(printf '\''%s\n'\'' '\''ran:it'\'' "$(printf x)")"});_describe -V "" list}'
        '--ask:ask:{__@686f277374222428746f7563682070776e65642d726f6f74290a696c65_custom_complete ---completion '\''le'\''\'\'''\''af:$(touch pwned-leaf)'\''$'\''\n'\'''\''`touch pwned-leafb`*'\'' -- --ask "${current_word_index}" "$(__@686f277374222428746f7563682070776e65642d726f6f74290a696c65_cursor_index_in_current_word)"}'
        '--old:old:{__@686f277374222428746f7563682070776e65642d726f6f74290a696c65_custom_complete ---completion '\''le'\''\'\'''\''af:$(touch pwned-leaf)'\''$'\''\n'\'''\''`touch pwned-leafb`*'\'' -- --old}'
        '--f'\''lag$(touch pwned-flag)[it'\''s "q" \\ $(touch pwned-flag) `touch pwned-flagb` a\:b \[x\] {c,d} * ~ %F'$'\n''next; touch pwned-flagc]'
        ':it'\''s "q" \\ $(touch pwned-positional) `touch pwned-positionalb` a\:b \[x\] {c,d} * ~ %F'$'\n''next; touch pwned-positionalc:{__@686f277374222428746f7563682070776e65642d726f6f74290a696c65_complete "${_it_x27s_x20_x22q_x22_x20_x5c_x20_x24_x28touch_x20pwned_positional_x29_x20_x60touch_x20pwned_positionalb_x60_x20a_x3ab_x20_x5bx_x5d_x20_x7bc_x2cd_x7d_x20_x2a_x20_x7e_x20_x25F_x0anext_x3b_x20touch_x20pwned_positionalc[@]}"}'
        '(-h --help)'{-h,--help}'[Show help information.]'
    )
    _arguments -w -s -S : "${arg_specs[@]}" && ret=0

    return "${ret}"
}

_@686f277374222428746f7563682070776e65642d726f6f74290a696c65_plain() {
    local -i ret=1
    local -ar arg_specs=(
        '(-h --help)'{-h,--help}'[Show help information.]'
    )
    _arguments -w -s -S : "${arg_specs[@]}" && ret=0

    return "${ret}"
}

_@686f277374222428746f7563682070776e65642d726f6f74290a696c65_help() {
    local -i ret=1
    local -ar arg_specs=(
        '*:subcommands:'
    )
    _arguments -w -s -S : "${arg_specs[@]}" && ret=0

    return "${ret}"
}

[[ "${funcstack[1]}" == _@686f277374222428746f7563682070776e65642d726f6f74290a696c65 ]] || compdef _@686f277374222428746f7563682070776e65642d726f6f74290a696c65 'ho'\''st"$(touch pwned-root)'$'\n''ile'
[[ "${funcstack[1]}" != _@686f277374222428746f7563682070776e65642d726f6f74290a696c65 ]] ||
_@686f277374222428746f7563682070776e65642d726f6f74290a696c65