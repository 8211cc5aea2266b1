#compdef rich

__rich_complete() {
    local -ar non_empty_completions=("${@:#(|:*)}")
    local -ar empty_completions=("${(M)@:#(|:*)}")
    _describe -V '' non_empty_completions -- empty_completions -P "''"
}

__rich_custom_complete() {
    local -a completions
    completions=("${(@f)"$("${command_name}" "${@}" "${command_line[@]}")"}")
    # The last line is the blank line that the program adds for zsh.
    if [[ "${#completions[@]}" -gt 1 ]]; then
        __rich_complete "${(@)completions[1,-2]}"
    fi
}

__rich_cursor_index_in_current_word() {
    if [[ -z "${QIPREFIX}${IPREFIX}${PREFIX}" ]]; then
        printf 0
    else
        printf %s "${#${(z)LBUFFER}[-1]}"
    fi
}

_rich() {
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
    local -ar ___color=('red' 'green' 'blue')
    local -ar arg_specs=(
        '(-v --verbose)'{-v,--verbose}'[Say more.]'
        '*--debug[Print debug output; repeat for more.]'
        '(-c --color)'{-c,--color}'[The color \[of\] the output.]:color:{__rich_complete "${___color[@]}"}'
        '--input[A file to read.]:input:_files -g '\''*.json *.yaml'\'''
        '--log:log:_files'
        '--config[A settings file.]:config:_files -g '\''*.toml'\'''
        '--out-dir[Where to write.]:dir:_files -/'
        '--format[The output'\''s format.]:format:{local -a list;list=(${(f)"$(printf '\''%s\n'\'' plain fancy)"});_describe -V "" list}'
        '*--tag[A tag; repeat for more.]:tag:'
        '--exclude[Everything up to the next option.]:exclude:'
        '(-h --help)'{-h,--help}'[Show help information.]'
        '(-): :->command'
        '(-)*:: :->arg'
    )
    _arguments -w -s -S : "${arg_specs[@]}" && ret=0
    case "${state}" in
    command)
        local -ar subcommands=(
            'build:Build a target.'
            'remote:Manage the project'\''s remotes.'
            'help:Show subcommand help information.'
        )
        _describe -V subcommand subcommands
        ;;
    arg)
        case "${words[1]}" in
        build|remote|help)
            "_rich_${words[1]}"
            ;;
        esac
        ;;
    esac

    return "${ret}"
}

_rich_build() {
    local -i ret=1
    local -ar arg_specs=(
        '--word[Computed by the program.]:word:{__rich_custom_complete ---completion build -- --word "${current_word_index}" "$(__rich_cursor_index_in_current_word)"}'
        '--fetched[Computed later.]:fetched:{__rich_custom_complete ---completion build -- --fetched "${current_word_index}" "$(__rich_cursor_index_in_current_word)"}'
        '--legacy[Computed the old way.]:legacy:{__rich_custom_complete ---completion build -- --legacy}'
        ':target:{__rich_custom_complete ---completion build -- positional@0 "${current_word_index}" "$(__rich_cursor_index_in_current_word)"}'
        '*:files:_files -g '\''*.c *.h'\'''
        '(-h --help)'{-h,--help}'[Show help information.]'
    )
    _arguments -w -s -S : "${arg_specs[@]}" && ret=0

    return "${ret}"
}

_rich_remote() {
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
            'add:Add a remote.'
        )
        _describe -V subcommand subcommands
        ;;
    arg)
        case "${words[1]}" in
        add)
            "_rich_remote_${words[1]}"
            ;;
        esac
        ;;
    esac

    return "${ret}"
}

_rich_remote_add() {
    local -i ret=1
    local -ar ___name=('origin' 'upstream')
    local -ar arg_specs=(
        '--name[The remote'\''s name.]:name:{__rich_complete "${___name[@]}"}'
        ':url:{__rich_custom_complete ---completion remote add -- positional@0}'
        '(-h --help)'{-h,--help}'[Show help information.]'
    )
    _arguments -w -s -S : "${arg_specs[@]}" && ret=0

    return "${ret}"
}

_rich_help() {
    local -i ret=1
    local -ar arg_specs=(
        '*:subcommands:'
    )
    _arguments -w -s -S : "${arg_specs[@]}" && ret=0

    return "${ret}"
}

[[ "${funcstack[1]}" == _rich ]] || compdef _rich rich
[[ "${funcstack[1]}" != _rich ]] ||
_rich