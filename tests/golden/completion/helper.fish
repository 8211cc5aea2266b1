function __helper_should_offer_completions_for -a expected_commands -a expected_positional_index
    set -l unparsed_tokens (__helper_tokens -pc)
    set -l positional_index 0
    set -l commands

    switch $unparsed_tokens[1]
    case 'helper'
        __helper_parse_subcommand 0 'h/help'
        switch $unparsed_tokens[1]
        case 'reload-launch-agent'
            __helper_parse_subcommand 0 'service-identifier=' 'h/help'
        case 'help'
            __helper_parse_subcommand -r 1 
        end
    end

    test "$commands" = "$expected_commands" \
        -a \( -z "$expected_positional_index" -o "$expected_positional_index" = "$positional_index" \)
end

function __helper_tokens
    if test (string replace -r -- '\\..*' '' "$FISH_VERSION") -gt 3
        commandline --tokens-raw $argv
    else
        commandline -o $argv
    end
end

function __helper_parse_subcommand -S
    argparse -s r -- $argv
    set -l repeats false
    set -q _flag_r; and set repeats true
    set -l positional_count $argv[1]
    set -l option_specs $argv[2..-1]

    set -a commands $unparsed_tokens[1]
    set -e unparsed_tokens[1]

    set positional_index 0

    while true
        # An option that the command does not know, or one that lacks its value, ends the walk:
        # the line is being completed inside this command.
        argparse -sn "$commands" $option_specs -- $unparsed_tokens 2> /dev/null
        or return
        set unparsed_tokens $argv
        set positional_index (math $positional_index + 1)
        if test (count $unparsed_tokens) -eq 0
            return
        end
        if test $repeats = false -a $positional_index -gt $positional_count
            return
        end
        set -e unparsed_tokens[1]
    end
end

function __helper_complete_directories
    set -l token (commandline -t)
    string match -- '*/' $token
    set -l subdirectories $token*/
    printf '%s\n' $subdirectories
end

function __helper_custom_completion
    set -x CLI_SHELL fish
    set -x CLI_SHELL_VERSION $FISH_VERSION

    set -l tokens (__helper_tokens -p)
    set -l current (__helper_tokens -t)
    if test -z "$current"
        set -l index (count (__helper_tokens -pc))
        set tokens $tokens[1..$index] \'\' $tokens[(math $index + 1)..-1]
    end

    command $tokens[1] $argv $tokens
end

complete -c 'helper' -f
complete -c 'helper' -n '__helper_should_offer_completions_for "helper"' -s 'h' -l 'help' -d 'Show help information.'
complete -c 'helper' -n '__helper_should_offer_completions_for "helper" 1' -fa 'reload-launch-agent' -d 'Reload the launch agent'
complete -c 'helper' -n '__helper_should_offer_completions_for "helper" 1' -fa 'help' -d 'Show subcommand help information.'
complete -c 'helper' -n '__helper_should_offer_completions_for "helper reload-launch-agent"' -l 'service-identifier' -d 'The service identifier of the service.' -rfka ''
complete -c 'helper' -n '__helper_should_offer_completions_for "helper reload-launch-agent"' -s 'h' -l 'help' -d 'Show help information.'