function __rich_should_offer_completions_for -a expected_commands -a expected_positional_index
    set -l unparsed_tokens (__rich_tokens -pc)
    set -l positional_index 0
    set -l commands

    switch $unparsed_tokens[1]
    case 'rich'
        __rich_parse_subcommand 0 'v/verbose' 'debug' 'c/color=' 'input=' 'log=' 'config=' 'out-dir=' 'format=' 'tag=' 'exclude=' 'h/help'
        switch $unparsed_tokens[1]
        case 'build'
            __rich_parse_subcommand -r 3 'word=' 'fetched=' 'legacy=' 'h/help'
        case 'remote'
            __rich_parse_subcommand 0 'h/help'
            switch $unparsed_tokens[1]
            case 'add'
                __rich_parse_subcommand 1 'name=' 'h/help'
            end
        case 'help'
            __rich_parse_subcommand -r 1 
        end
    end

    test "$commands" = "$expected_commands" \
        -a \( -z "$expected_positional_index" -o "$expected_positional_index" = "$positional_index" \)
end

function __rich_tokens
    if test (string replace -r -- '\\..*' '' "$FISH_VERSION") -gt 3
        commandline --tokens-raw $argv
    else
        commandline -o $argv
    end
end

function __rich_parse_subcommand -S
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

function __rich_complete_directories
    set -l token (commandline -t)
    string match -- '*/' $token
    set -l subdirectories $token*/
    printf '%s\n' $subdirectories
end

function __rich_custom_completion
    set -x CLI_SHELL fish
    set -x CLI_SHELL_VERSION $FISH_VERSION

    set -l tokens (__rich_tokens -p)
    set -l current (__rich_tokens -t)
    if test -z "$current"
        set -l index (count (__rich_tokens -pc))
        set tokens $tokens[1..$index] \'\' $tokens[(math $index + 1)..-1]
    end

    command $tokens[1] $argv $tokens
end

complete -c 'rich' -f
complete -c 'rich' -n '__rich_should_offer_completions_for "rich"' -s 'v' -l 'verbose' -d 'Say more.'
complete -c 'rich' -n '__rich_should_offer_completions_for "rich"' -l 'debug' -d 'Print debug output; repeat for more.'
complete -c 'rich' -n '__rich_should_offer_completions_for "rich"' -s 'c' -l 'color' -d 'The color [of] the output.' -rfka 'red green blue'
complete -c 'rich' -n '__rich_should_offer_completions_for "rich"' -l 'input' -d 'A file to read.' -rfa '(set -l exts \'json\' \'yaml\'; set -l files (string replace -r -- \'[^/]*$\' \'\' (commandline -t))*.$exts; printf \'%s\\n\' $files; __fish_complete_directories (commandline -t))'
complete -c 'rich' -n '__rich_should_offer_completions_for "rich"' -l 'log' -rF
complete -c 'rich' -n '__rich_should_offer_completions_for "rich"' -l 'config' -d 'A settings file.' -rfa '(set -l files (string replace -r -- \'[^/]*$\' \'\' (commandline -t))*.\'toml\'; printf \'%s\\n\' $files; __fish_complete_directories (commandline -t))'
complete -c 'rich' -n '__rich_should_offer_completions_for "rich"' -l 'out-dir' -d 'Where to write.' -rfa '(__rich_complete_directories)'
complete -c 'rich' -n '__rich_should_offer_completions_for "rich"' -l 'format' -d 'The output\'s format.' -rfka '(printf \'%s\\n\' plain fancy)'
complete -c 'rich' -n '__rich_should_offer_completions_for "rich"' -l 'tag' -d 'A tag; repeat for more.' -rfka ''
complete -c 'rich' -n '__rich_should_offer_completions_for "rich"' -l 'exclude' -d 'Everything up to the next option.' -rfka ''
complete -c 'rich' -n '__rich_should_offer_completions_for "rich"' -s 'h' -l 'help' -d 'Show help information.'
complete -c 'rich' -n '__rich_should_offer_completions_for "rich" 1' -fa 'build' -d 'Build a target.'
complete -c 'rich' -n '__rich_should_offer_completions_for "rich" 1' -fa 'remote' -d 'Manage the project\'s remotes.'
complete -c 'rich' -n '__rich_should_offer_completions_for "rich" 1' -fa 'help' -d 'Show subcommand help information.'
complete -c 'rich' -n '__rich_should_offer_completions_for "rich build"' -l 'word' -d 'Computed by the program.' -rfka '(__rich_custom_completion ---completion build -- --word (count (__rich_tokens -pc)) (__rich_tokens -tC))'
complete -c 'rich' -n '__rich_should_offer_completions_for "rich build"' -l 'fetched' -d 'Computed later.' -rfka '(__rich_custom_completion ---completion build -- --fetched (count (__rich_tokens -pc)) (__rich_tokens -tC))'
complete -c 'rich' -n '__rich_should_offer_completions_for "rich build"' -l 'legacy' -d 'Computed the old way.' -rfka '(__rich_custom_completion ---completion build -- --legacy)'
complete -c 'rich' -n '__rich_should_offer_completions_for "rich build" 1' -fka '(__rich_custom_completion ---completion build -- positional@0 (count (__rich_tokens -pc)) (__rich_tokens -tC))'
complete -c 'rich' -n '__rich_should_offer_completions_for "rich build" 2' -fa '(set -l exts \'c\' \'h\'; set -l files (string replace -r -- \'[^/]*$\' \'\' (commandline -t))*.$exts; printf \'%s\\n\' $files; __fish_complete_directories (commandline -t))'
complete -c 'rich' -n '__rich_should_offer_completions_for "rich build"' -s 'h' -l 'help' -d 'Show help information.'
complete -c 'rich' -n '__rich_should_offer_completions_for "rich remote"' -s 'h' -l 'help' -d 'Show help information.'
complete -c 'rich' -n '__rich_should_offer_completions_for "rich remote" 1' -fa 'add' -d 'Add a remote.'
complete -c 'rich' -n '__rich_should_offer_completions_for "rich remote add"' -l 'name' -d 'The remote\'s name.' -rfka 'origin upstream'
complete -c 'rich' -n '__rich_should_offer_completions_for "rich remote add" 1' -fka '(__rich_custom_completion ---completion remote add -- positional@0)'
complete -c 'rich' -n '__rich_should_offer_completions_for "rich remote add"' -s 'h' -l 'help' -d 'Show help information.'