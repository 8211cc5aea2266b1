#compdef helper

__helper_complete() {
    local -ar non_empty_completions=("${@:#(|:*)}")
    local -ar empty_completions=("${(M)@:#(|:*)}")
    _describe -V '' non_empty_completions -- empty_completions -P "''"
}

__helper_custom_complete() {
    local -a completions
    completions=("${(@f)"$("${command_name}" "${@}" "${command_line[@]}")"}")
    # The last line is the blank line that the program adds for zsh.
    if [[ "${#completions[@]}" -gt 1 ]]; then
        __helper_complete "${(@)completions[1,-2]}"
    fi
}

__helper_cursor_index_in_current_word() {
    if [[ -z "${QIPREFIX}${IPREFIX}${PREFIX}" ]]; then
        printf 0
    else
        printf %s "${#${(z)LBUFFER}[-1]}"
    fi
}

_helper() {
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
            'reload-launch-agent:Reload the launch agent'
            'help:Show subcommand help information.'
        )
        _describe -V subcommand subcommands
        ;;
    arg)
        case "${words[1]}" in
        reload-launch-agent|help)
            "_helper_${words[1]}"
            ;;
        esac
        ;;
    esac

    return "${ret}"
}

_helper_reload-launch-agent() {
    local -i ret=1
    local -ar arg_specs=(
        '--service-identifier[The service identifier of the service.]:service-identifier:'
        '(-h --help)'{-h,--help}'[Show help information.]'
    )
    _arguments -w -s -S : "${arg_specs[@]}" && ret=0

    return "${ret}"
}

_helper_help() {
    local -i ret=1
    local -ar arg_specs=(
        '*:subcommands:'
    )
    _arguments -w -s -S : "${arg_specs[@]}" && ret=0

    return "${ret}"
}

[[ "${funcstack[1]}" == _helper ]] || compdef _helper helper
[[ "${funcstack[1]}" != _helper ]] ||
_helper