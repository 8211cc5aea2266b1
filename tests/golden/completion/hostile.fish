function __@686f277374222428746f7563682070776e65642d726f6f74290a696c65_should_offer_completions_for -a expected_commands -a expected_positional_index
    set -l unparsed_tokens (__@686f277374222428746f7563682070776e65642d726f6f74290a696c65_tokens -pc)
    set -l positional_index 0
    set -l commands

    switch $unparsed_tokens[1]
    case 'ho\'st"$(touch pwned-root)'\n'ile'
        __@686f277374222428746f7563682070776e65642d726f6f74290a696c65_parse_subcommand 0 'h/help'
        switch $unparsed_tokens[1]
        case 'le\'af:$(touch pwned-leaf)'\n'`touch pwned-leafb`\\*'
            __@686f277374222428746f7563682070776e65642d726f6f74290a696c65_parse_subcommand 1 '\'/x$(touch pwned-long):[y]=' 'input=' 'run=' 'ask=' 'old=' 'f\'lag$(touch pwned-flag)' 'h/help'
        case 'plain'
            __@686f277374222428746f7563682070776e65642d726f6f74290a696c65_parse_subcommand 0 'h/help'
        case 'help'
            __@686f277374222428746f7563682070776e65642d726f6f74290a696c65_parse_subcommand -r 1 
        end
    end

    test "$commands" = "$expected_commands" \
        -a \( -z "$expected_positional_index" -o "$expected_positional_index" = "$positional_index" \)
end

function __@686f277374222428746f7563682070776e65642d726f6f74290a696c65_tokens
    if test (string replace -r -- '\\..*' '' "$FISH_VERSION") -gt 3
        commandline --tokens-raw $argv
    else
        commandline -o $argv
    end
end

function __@686f277374222428746f7563682070776e65642d726f6f74290a696c65_parse_subcommand -S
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

function __@686f277374222428746f7563682070776e65642d726f6f74290a696c65_complete_directories
    set -l token (commandline -t)
    string match -- '*/' $token
    set -l subdirectories $token*/
    printf '%s\n' $subdirectories
end

function __@686f277374222428746f7563682070776e65642d726f6f74290a696c65_custom_completion
    set -x CLI_SHELL fish
    set -x CLI_SHELL_VERSION $FISH_VERSION

    set -l tokens (__@686f277374222428746f7563682070776e65642d726f6f74290a696c65_tokens -p)
    set -l current (__@686f277374222428746f7563682070776e65642d726f6f74290a696c65_tokens -t)
    if test -z "$current"
        set -l index (count (__@686f277374222428746f7563682070776e65642d726f6f74290a696c65_tokens -pc))
        set tokens $tokens[1..$index] \'\' $tokens[(math $index + 1)..-1]
    end

    command $tokens[1] $argv $tokens
end

complete -c 'ho\'st"$(touch pwned-root)'\n'ile' -f
complete -c 'ho\'st"$(touch pwned-root)'\n'ile' -n '__@686f277374222428746f7563682070776e65642d726f6f74290a696c65_should_offer_completions_for "ho\'st\\"\\$(touch pwned-root)'\n'ile"' -s 'h' -l 'help' -d 'Show help information.'
complete -c 'ho\'st"$(touch pwned-root)'\n'ile' -n '__@686f277374222428746f7563682070776e65642d726f6f74290a696c65_should_offer_completions_for "ho\'st\\"\\$(touch pwned-root)'\n'ile" 1' -fa '\'le\\\'af:$(touch pwned-leaf)\'\\n\'`touch pwned-leafb`*\'' -d 'it\'s "q" \\ $(touch pwned-leaf) `touch pwned-leafb` a:b [x] {c,d} * ~ %F'\n'next; touch pwned-leafc'
complete -c 'ho\'st"$(touch pwned-root)'\n'ile' -n '__@686f277374222428746f7563682070776e65642d726f6f74290a696c65_should_offer_completions_for "ho\'st\\"\\$(touch pwned-root)'\n'ile" 1' -fa 'plain' -d 'it\'s "q" \\ $(touch pwned-plain) `touch pwned-plainb` a:b [x] {c,d} * ~ %F'\n'next; touch pwned-plainc'
complete -c 'ho\'st"$(touch pwned-root)'\n'ile' -n '__@686f277374222428746f7563682070776e65642d726f6f74290a696c65_should_offer_completions_for "ho\'st\\"\\$(touch pwned-root)'\n'ile" 1' -fa 'help' -d 'Show subcommand help information.'
complete -c 'ho\'st"$(touch pwned-root)'\n'ile' -n '__@686f277374222428746f7563682070776e65642d726f6f74290a696c65_should_offer_completions_for "ho\'st\\"\\$(touch pwned-root)'\n'ile le\'af:\\$(touch pwned-leaf)'\n'`touch pwned-leafb`*"' -s '\'' -l 'x$(touch pwned-long):[y]' -o 'd"q`touch pwned-dash`' -d 'it\'s "q" \\ $(touch pwned-abstract) `touch pwned-abstractb` a:b [x] {c,d} * ~ %F'\n'next; touch pwned-abstractc' -rfka 'plain \'two words\' \'it\\\'s\' \'$(touch pwned-value)\' \'a:b\\\\c\' \'`touch pwned-tick`\' \'line\'\\n\'break\' \'*\' \'{e,f}\''
complete -c 'ho\'st"$(touch pwned-root)'\n'ile' -n '__@686f277374222428746f7563682070776e65642d726f6f74290a696c65_should_offer_completions_for "ho\'st\\"\\$(touch pwned-root)'\n'ile le\'af:\\$(touch pwned-leaf)'\n'`touch pwned-leafb`*"' -l 'input' -d 'it\'s "q" \\ $(touch pwned-input) `touch pwned-inputb` a:b [x] {c,d} * ~ %F'\n'next; touch pwned-inputc' -rfa '(set -l exts \'j\\\'son\' \'x(e:touch pwned-qualifier:)\' \'*\'; set -l files (string replace -r -- \'[^/]*$\' \'\' (commandline -t))*.$exts; printf \'%s\\n\' $files; __fish_complete_directories (commandline -t))'
complete -c 'ho\'st"$(touch pwned-root)'\n'ile' -n '__@686f277374222428746f7563682070776e65642d726f6f74290a696c65_should_offer_completions_for "ho\'st\\"\\$(touch pwned-root)'\n'ile le\'af:\\$(touch pwned-leaf)'\n'`touch pwned-leafb`*"' -l 'run' -d 'The command runs: that is its purpose.' -rfka '(printf \'%s\\n\' \'ran:it\' "$(printf x)")'
complete -c 'ho\'st"$(touch pwned-root)'\n'ile' -n '__@686f277374222428746f7563682070776e65642d726f6f74290a696c65_should_offer_completions_for "ho\'st\\"\\$(touch pwned-root)'\n'ile le\'af:\\$(touch pwned-leaf)'\n'`touch pwned-leafb`*"' -l 'ask' -rfka '(__@686f277374222428746f7563682070776e65642d726f6f74290a696c65_custom_completion ---completion \'le\\\'af:$(touch pwned-leaf)\'\\n\'`touch pwned-leafb`*\' -- --ask (count (__@686f277374222428746f7563682070776e65642d726f6f74290a696c65_tokens -pc)) (__@686f277374222428746f7563682070776e65642d726f6f74290a696c65_tokens -tC))'
complete -c 'ho\'st"$(touch pwned-root)'\n'ile' -n '__@686f277374222428746f7563682070776e65642d726f6f74290a696c65_should_offer_completions_for "ho\'st\\"\\$(touch pwned-root)'\n'ile le\'af:\\$(touch pwned-leaf)'\n'`touch pwned-leafb`*"' -l 'old' -rfka '(__@686f277374222428746f7563682070776e65642d726f6f74290a696c65_custom_completion ---completion \'le\\\'af:$(touch pwned-leaf)\'\\n\'`touch pwned-leafb`*\' -- --old)'
complete -c 'ho\'st"$(touch pwned-root)'\n'ile' -n '__@686f277374222428746f7563682070776e65642d726f6f74290a696c65_should_offer_completions_for "ho\'st\\"\\$(touch pwned-root)'\n'ile le\'af:\\$(touch pwned-leaf)'\n'`touch pwned-leafb`*"' -l 'f\'lag$(touch pwned-flag)' -d 'it\'s "q" \\ $(touch pwned-flag) `touch pwned-flagb` a:b [x] {c,d} * ~ %F'\n'next; touch pwned-flagc'
complete -c 'ho\'st"$(touch pwned-root)'\n'ile' -n '__@686f277374222428746f7563682070776e65642d726f6f74290a696c65_should_offer_completions_for "ho\'st\\"\\$(touch pwned-root)'\n'ile le\'af:\\$(touch pwned-leaf)'\n'`touch pwned-leafb`*" 1' -fka 'plain \'two words\' \'it\\\'s\' \'$(touch pwned-value)\' \'a:b\\\\c\' \'`touch pwned-tick`\' \'line\'\\n\'break\' \'*\' \'{e,f}\''
complete -c 'ho\'st"$(touch pwned-root)'\n'ile' -n '__@686f277374222428746f7563682070776e65642d726f6f74290a696c65_should_offer_completions_for "ho\'st\\"\\$(touch pwned-root)'\n'ile le\'af:\\$(touch pwned-leaf)'\n'`touch pwned-leafb`*"' -s 'h' -l 'help' -d 'Show help information.'
complete -c 'ho\'st"$(touch pwned-root)'\n'ile' -n '__@686f277374222428746f7563682070776e65642d726f6f74290a696c65_should_offer_completions_for "ho\'st\\"\\$(touch pwned-root)'\n'ile plain"' -s 'h' -l 'help' -d 'Show help information.'