#!/bin/bash

__helper_cursor_index_in_current_word() {
    local remaining="${COMP_LINE}"

    local word
    for word in "${COMP_WORDS[@]:0:COMP_CWORD}"; do
        remaining="${remaining##*([[:blank:]])"${word}"*([[:blank:]])}"
    done

    local -i index=$((COMP_POINT - ${#COMP_LINE} + ${#remaining}))
    if [[ "${index}" -le 0 ]]; then
        printf 0
    else
        printf %s "${index}"
    fi
}

# Offers the flags and options of the current command that the command line does not hold yet.
#
# Positional parameter:
#   1: the number of positional arguments of the current command
#
# Required variables:
#   flags: the flag names of the current command
#   options: the option names of the current command
#   positional_number: any value; it is set here
#   unparsed_words: the words not yet consumed, the word at the cursor last
#
# Modified variables:
#   flags, options: the flags and options already given are removed
#   positional_number: the number of positional words of the current command; -1 when the word
#     at the cursor is empty after them (a flag, an option or a subcommand may follow), -2 when
#     a word that is neither follows them (a subcommand name or an invalid word)
#   unparsed_words: the flags, options, option values and positional words of the current
#     command are removed
__helper_offer_flags_options() {
    local -i positional_count="${1}"
    positional_number=0

    local was_terminator_seen=false
    local is_parsing_option_value=false

    local -a word_indices=("${!unparsed_words[@]}")
    local -i last_index=-1
    if [[ "${#word_indices[@]}" -gt 0 ]]; then
        last_index="${word_indices[${#word_indices[@]} - 1]}"
    fi

    local -i word_index index
    local word is_flag
    for word_index in "${word_indices[@]}"; do
        word="${unparsed_words[${word_index}]}"
        if "${is_parsing_option_value}"; then
            # A value still being typed keeps the option's value completions.
            if [[ "${word_index}" -lt "${last_index}" ]]; then
                is_parsing_option_value=false
            fi
            unset "unparsed_words[${word_index}]"
            continue
        fi

        if ! "${was_terminator_seen}"; then
            case "${word}" in
            --)
                unset "unparsed_words[${word_index}]"
                # A "--" at the cursor is the start of an option name.
                if [[ "${word_index}" -lt "${last_index}" ]]; then
                    was_terminator_seen=true
                fi
                continue
                ;;
            -*)
                # The word at the cursor is still being typed: it is neither given nor a value's option.
                if [[ "${word_index}" -lt "${last_index}" ]]; then
                    for index in "${!options[@]}"; do
                        if [[ "${options[${index}]}" == "${word}" ]]; then
                            is_parsing_option_value=true
                            break
                        fi
                    done
                    is_flag=false
                    for index in "${!flags[@]}"; do
                        if [[ "${flags[${index}]}" == "${word}" ]]; then
                            unset "flags[${index}]"
                            flags=("${flags[@]}")
                            is_flag=true
                            break
                        fi
                    done
                    if ! "${is_flag}"; then
                        for index in "${!options[@]}"; do
                            if [[ "${options[${index}]}" == "${word}" ]]; then
                                unset "options[${index}]"
                                options=("${options[@]}")
                                break
                            fi
                        done
                    fi
                fi
                unset "unparsed_words[${word_index}]"
                continue
                ;;
            esac
        fi

        if [[ "${positional_number}" -lt "${positional_count}" ]]; then
            positional_number=$((positional_number + 1))
            unset "unparsed_words[${word_index}]"
        else
            if [[ -z "${word}" ]]; then
                positional_number=-1
            else
                positional_number=-2
            fi
            break
        fi
    done

    unparsed_words=("${unparsed_words[@]}")

    if ! "${was_terminator_seen}" && ! "${is_parsing_option_value}" \
        && { { [[ "${cur}" == -* ]] && [[ "${positional_number}" -ge 0 ]]; } \
            || [[ "${positional_number}" -eq -1 ]]; }
    then
        __helper_add_completions -W "$(printf '%s\n' "${flags[@]}" "${options[@]}")"
    fi
}

__helper_add_completions() {
    local -a arguments=("${@}")
    if [[ "${1}" == -W ]]; then
        # compgen expands every word of -W, so everything but letters and digits is escaped:
        # the words are literal candidates, never code.
        local words='' line escaped character
        local -i index
        while IFS= read -r line; do
            if [[ -z "${line}" ]]; then
                continue
            fi
            escaped=''
            for ((index = 0; index < ${#line}; index++)); do
                character="${line:${index}:1}"
                case "${character}" in
                [[:alnum:]])
                    escaped="${escaped}${character}"
                    ;;
                *)
                    escaped="${escaped}\\${character}"
                    ;;
                esac
            done
            words="${words}${escaped}"$'\n'
        done <<< "${2}"
        arguments[1]="${words}"
    fi

    local completion
    while IFS= read -r completion; do
        COMPREPLY+=("${completion}")
    done < <(IFS=$'\n'; compgen "${arguments[@]}" -- "${cur}")
}

__helper_custom_complete() {
    local -a words=("${COMP_WORDS[@]}")
    # The cursor stands in the blank before the current word: the word being completed is empty.
    if [[ -z "${cur}" ]] && [[ -n "${COMP_WORDS[${COMP_CWORD}]}" ]] \
        && [[ "${COMP_LINE:${COMP_POINT}:1}" == ' ' ]]; then
        words=("${COMP_WORDS[@]:0:${COMP_CWORD}}" '' "${COMP_WORDS[@]:${COMP_CWORD}}")
    fi
    "${COMP_WORDS[0]}" "${@}" "${words[@]}"
}

_helper() {
    trap "$(shopt -p); $(shopt -po); trap - RETURN" RETURN
    shopt -s extglob
    set +o history +o posix

    local -xr CLI_SHELL=bash
    local -x CLI_SHELL_VERSION
    CLI_SHELL_VERSION="$(IFS='.'; printf %s "${BASH_VERSINFO[*]}")"
    local -r CLI_SHELL_VERSION

    local -r cur="${2}"
    local -r prev="${3}"

    local -i positional_number
    local -a unparsed_words=("${COMP_WORDS[@]:1:${COMP_CWORD}}")

    local -a flags=(-h --help)
    local -a options=()
    __helper_offer_flags_options 0

    # Offer subcommand / subcommand argument completions
    local -r subcommand="${unparsed_words[0]}"
    unset 'unparsed_words[0]'
    unparsed_words=("${unparsed_words[@]}")
    case "${subcommand}" in
    reload-launch-agent|help)
        # Offer subcommand argument completions
        "_helper_${subcommand}"
        ;;
    *)
        # Offer subcommand completions
        COMPREPLY+=($(compgen -W 'reload-launch-agent help' -- "${cur}"))
        ;;
    esac
}

_helper_reload-launch-agent() {
    flags=(-h --help)
    options=(--service-identifier)
    __helper_offer_flags_options 0

    # Offer option value completions
    case "${prev}" in
    '--service-identifier')
        return
        ;;
    esac
}

_helper_help() {
    :
}

complete -o filenames -F _helper helper