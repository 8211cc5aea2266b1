/*
 * Compares the zsh completion script generated for several command trees with the exact text
 * expected, one region at a time. Each test builds a tree through the script fixtures, renders it
 * with completionScript and cuts out the piece it cares about, either with functionText or by
 * searching for a marker line. The helper tree covers the frame of the script and its simplest
 * functions, the rich tree covers the kinds of argument, and small local trees cover positionals
 * before subcommands and unusual names. Because the comparisons are literal, a change of
 * indentation or quoting in the generator shows up here.
 */
#include <gtest/gtest.h>

#include <string>

#include "cli/completion/completion_script.hpp"
#include "tests/cli/completion/script_fixtures.hpp"

namespace {

using script_fixtures::describedTree;
using script_fixtures::functionText;

TEST(ZshScript, WritesTheHelpersCommandFunctions) {
  const std::string script =
      cairn::completionScript(cairn::Shell::Zsh, describedTree(script_fixtures::kHelper));
  // The two extra characters are the newline that ends the first line and the one after it, so the
  // blank line is checked as well.
  EXPECT_EQ(script.substr(0, script.find('\n') + 2), "#compdef helper\n\n");
  // rfind lands on the closing brace of the last function, so everything after it up to the end of
  // the script is compared, including the lack of a final newline. The two tests on funcstack
  // split the ways of loading: when zsh runs the text as the body of _helper, the first entry
  // equals _helper, compdef is skipped and the function is called; otherwise the function is only
  // registered with compdef.
  EXPECT_EQ(script.substr(script.rfind("\n}\n\n")),
            "\n}\n\n"
            "[[ \"${funcstack[1]}\" == _helper ]] || compdef _helper helper\n"
            "[[ \"${funcstack[1]}\" != _helper ]] ||\n"
            "_helper");

  const std::string root = functionText(script, "_helper");
  // The preamble before this marker has its own test. The entry ending in "->command" sets the
  // state to "command" while the subcommand's name is being completed, and the one with "*::" sets
  // it to "arg" for what follows. The double colon also makes _arguments narrow words to the
  // normal arguments, which is why words[1] is the subcommand's name in the inner case.
  EXPECT_EQ(root.substr(root.find("    local -i ret=1")),
            "    local -i ret=1\n"
            "    local -ar arg_specs=(\n"
            "        '(-h --help)'{-h,--help}'[Show help information.]'\n"
            "        '(-): :->command'\n"
            "        '(-)*:: :->arg'\n"
            "    )\n"
            "    _arguments -w -s -S : \"${arg_specs[@]}\" && ret=0\n"
            "    case \"${state}\" in\n"
            "    command)\n"
            "        local -ar subcommands=(\n"
            "            'reload-launch-agent:Reload the launch agent'\n"
            "            'help:Show subcommand help information.'\n"
            "        )\n"
            "        _describe -V subcommand subcommands\n"
            "        ;;\n"
            "    arg)\n"
            "        case \"${words[1]}\" in\n"
            "        reload-launch-agent|help)\n"
            "            \"_helper_${words[1]}\"\n"
            "            ;;\n"
            "        esac\n"
            "        ;;\n"
            "    esac\n"
            "\n"
            "    return \"${ret}\"\n"
            "}\n");
  // A command without subcommands has no state entries and no case block. The option ends in a
  // colon with an empty action, so zsh shows the value's name but offers no candidates for it.
  EXPECT_EQ(functionText(script, "_helper_reload-launch-agent"),
            "_helper_reload-launch-agent() {\n"
            "    local -i ret=1\n"
            "    local -ar arg_specs=(\n"
            "        '--service-identifier[The service identifier of the service.]:service-identifier:'\n"
            "        '(-h --help)'{-h,--help}'[Show help information.]'\n"
            "    )\n"
            "    _arguments -w -s -S : \"${arg_specs[@]}\" && ret=0\n"
            "\n"
            "    return \"${ret}\"\n"
            "}\n");
  // The help command's own help flag is not displayed, so only the repeatable positional is left
  // in the list.
  EXPECT_EQ(functionText(script, "_helper_help"), "_helper_help() {\n"
                                                  "    local -i ret=1\n"
                                                  "    local -ar arg_specs=(\n"
                                                  "        '*:subcommands:'\n"
                                                  "    )\n"
                                                  "    _arguments -w -s -S : \"${arg_specs[@]}\" && ret=0\n"
                                                  "\n"
                                                  "    return \"${ret}\"\n"
                                                  "}\n");
  // The root's abstract has no place in the script: abstracts are written for subcommands and
  // arguments only.
  EXPECT_EQ(script.find("Helper CLI for Corvallo"), std::string::npos);
  // The trailing space matches a call, which passes arguments after the name, as the rich tree's
  // entries do. No argument in this tree computes its candidates, so no call may appear.
  EXPECT_EQ(script.find("__helper_custom_complete "), std::string::npos);
}

// The order of these lines matters. CLI_SHELL_VERSION is declared, then assigned, and made
// read-only last, because zsh refuses to assign to a read-only parameter. command_name,
// command_line and current_word_index are saved before _arguments runs, since it can rewrite words
// and CURRENT. Subtracting 1 turns zsh's count from one into a count from zero: a CURRENT of 3 is
// saved as index 2.
TEST(ZshScript, GivesTheRootsPreamble) {
  const std::string root = functionText(
      cairn::completionScript(cairn::Shell::Zsh, describedTree(script_fixtures::kHelper)), "_helper");
  // The cut ends at the marker where the test of the helper's functions starts its own comparison,
  // so the two together cover the whole root function.
  EXPECT_EQ(root.substr(0, root.find("    local -i ret=1")),
            "_helper() {\n"
            "    emulate -RL zsh -G\n"
            "    setopt extendedglob nullglob numericglobsort\n"
            "    unsetopt aliases banghist\n"
            "\n"
            "    local -xr CLI_SHELL=zsh\n"
            "    local -x CLI_SHELL_VERSION\n"
            "    CLI_SHELL_VERSION=\"$(builtin emulate zsh -c 'printf %s \"${ZSH_VERSION}\"')\"\n"
            "    local -r CLI_SHELL_VERSION\n"
            "\n"
            "    local context state state_descr line\n"
            "    local -A opt_args\n"
            "\n"
            "    local -r command_name=\"${words[1]}\"\n"
            "    local -ar command_line=(\"${words[@]}\")\n"
            "    local -ir current_word_index=\"$((CURRENT - 1))\"\n"
            "\n");
}

// Each row: one argument of the rich tree and the entry that it gets.
TEST(ZshScript, SpecifiesEveryKindOfArgument) {
  const std::string script =
      cairn::completionScript(cairn::Shell::Zsh, describedTree(script_fixtures::kRich));
  // Each function is cut out separately, so a row passes only if the entry stands in the function
  // of the command that declares the argument.
  const std::string rich = functionText(script, "_rich");
  const std::string build = functionText(script, "_rich_build");
  const std::string add = functionText(script, "_rich_remote_add");
  struct Case {
    // Points at one of the strings above, which must therefore outlive the table.
    const std::string* function;
    std::string line;
  };
  // A leading "*" marks an argument that may repeat, and a list in parentheses names the spellings
  // that exclude each other. Brackets inside an abstract are escaped because they would end the
  // description early. The sequence '\'' closes a single-quoted text, adds a quote and opens it
  // again. Positionals are identified to the program by index, as in positional@0, and the
  // computed kinds with "--word" and "--fetched" also pass the word index and the cursor position,
  // which "--legacy" does not.
  const Case cases[] = {
      {&rich, "        '(-v --verbose)'{-v,--verbose}'[Say more.]'\n"},
      {&rich, "        '*--debug[Print debug output; repeat for more.]'\n"},
      {&rich, "    local -ar ___color=('red' 'green' 'blue')\n"},
      {&rich, "        '(-c --color)'{-c,--color}'[The color \\[of\\] the output.]:color:{__rich_complete "
              "\"${___color[@]}\"}'\n"},
      {&rich, "        '--input[A file to read.]:input:_files -g '\\''*.json *.yaml'\\'''\n"},
      {&rich, "        '--log:log:_files'\n"},
      {&rich, "        '--out-dir[Where to write.]:dir:_files -/'\n"},
      {&rich, "        '--format[The output'\\''s format.]:format:{local -a list;list=(${(f)\"$(printf "
              "'\\''%s\\n'\\'' "
              "plain fancy)\"});_describe -V \"\" list}'\n"},
      {&rich, "        '*--tag[A tag; repeat for more.]:tag:'\n"},
      {&rich, "        '--exclude[Everything up to the next option.]:exclude:'\n"},
      {&build,
       "        '--word[Computed by the program.]:word:{__rich_custom_complete ---completion build -- --word "
       "\"${current_word_index}\" \"$(__rich_cursor_index_in_current_word)\"}'\n"},
      {&build,
       "        '--fetched[Computed later.]:fetched:{__rich_custom_complete ---completion build -- --fetched "
       "\"${current_word_index}\" \"$(__rich_cursor_index_in_current_word)\"}'\n"},
      {&build, "        '--legacy[Computed the old way.]:legacy:{__rich_custom_complete ---completion build "
               "-- --legacy}'\n"},
      {&build, "        ':target:{__rich_custom_complete ---completion build -- positional@0 "
               "\"${current_word_index}\" "
               "\"$(__rich_cursor_index_in_current_word)\"}'\n"},
      {&build, "        '*:files:_files -g '\\''*.c *.h'\\'''\n"},
      {&add, "    local -ar ___name=('origin' 'upstream')\n"},
      {&add, "        ':url:{__rich_custom_complete ---completion remote add -- positional@0}'\n"},
  };
  // The rows keep their indentation and final newline, so an entry with extra text at its end does
  // not match.
  for (const Case& c : cases)
    EXPECT_NE(c.function->find(c.line), std::string::npos) << c.line;
  // Hidden and private arguments are left out, and so is the hidden subcommand.
  for (const char* absent : {"secret", "internal", "extra"})
    EXPECT_EQ(script.find(absent), std::string::npos) << absent;
}

TEST(ZshScript, SubcommandPairsEscapeNamesAndQuotesButNotColonsOfAbstracts) {
  const std::string script =
      cairn::completionScript(cairn::Shell::Zsh, describedTree(script_fixtures::kRich));
  const std::string rich = functionText(script, "_rich");
  // The list shown to the user and the case pattern name the same commands in the same order. A
  // name present in only one of them would be offered without being completed further, or the
  // reverse. The apostrophe in the abstract of "remote" has to be closed and reopened, or it would
  // end the shell string.
  EXPECT_EQ(rich.substr(rich.find("        local -ar subcommands=(")),
            "        local -ar subcommands=(\n"
            "            'build:Build a target.'\n"
            "            'remote:Manage the project'\\''s remotes.'\n"
            "            'help:Show subcommand help information.'\n"
            "        )\n"
            "        _describe -V subcommand subcommands\n"
            "        ;;\n"
            "    arg)\n"
            "        case \"${words[1]}\" in\n"
            "        build|remote|help)\n"
            "            \"_rich_${words[1]}\"\n"
            "            ;;\n"
            "        esac\n"
            "        ;;\n"
            "    esac\n"
            "\n"
            "    return \"${ret}\"\n"
            "}\n");
}

// `_arguments` starts `words` at the first normal argument: a command's own positional values
// are dropped before its subcommand's name is looked at.
TEST(ZshScript, SubcommandsAfterPositionalsDispatchOnTheirName) {
  static constexpr cairn::ArgumentSpec kItem[] = {{.key = "item", .kind = cairn::ArgumentKind::Positional}};
  // Without an abstract the pair in the script is just the name and its colon, "sub:".
  static constexpr cairn::CommandSpec kSub = {.typeName = "Sub"};
  static constexpr const cairn::CommandSpec* kChildren[] = {&kSub};
  // The empty span switches the help flag off, so the positional is the only entry before the two
  // state entries. The specs are static because a constexpr pointer can refer only to an object
  // with static storage.
  static constexpr cairn::CommandSpec kTool = {.typeName = "Tool",
                                               .subcommands = kChildren,
                                               .helpNames = std::span<const cairn::NameRequest>{},
                                               .arguments = kItem};
  const cairn::CommandNode& tree = script_fixtures::describedTree(kTool);
  const std::string root = functionText(cairn::completionScript(cairn::Shell::Zsh, tree), "_tool");
  // One positional is declared, so one word is dropped. For the words "x sub" with CURRENT at 2,
  // the slice from the second word on leaves "sub" and CURRENT becomes 1, so words[1] is the
  // subcommand's name again. Both have to move together, or zsh would complete the wrong word.
  EXPECT_EQ(root.substr(root.find("    local -ar arg_specs=(")),
            "    local -ar arg_specs=(\n"
            "        ':item:'\n"
            "        '(-): :->command'\n"
            "        '(-)*:: :->arg'\n"
            "    )\n"
            "    _arguments -w -s -S : \"${arg_specs[@]}\" && ret=0\n"
            "    case \"${state}\" in\n"
            "    command)\n"
            "        local -ar subcommands=(\n"
            "            'sub:'\n"
            "            'help:Show subcommand help information.'\n"
            "        )\n"
            "        _describe -V subcommand subcommands\n"
            "        ;;\n"
            "    arg)\n"
            "        words=(\"${(@)words[2,-1]}\")\n"
            "        (( CURRENT -= 1 ))\n"
            "        case \"${words[1]}\" in\n"
            "        sub|help)\n"
            "            \"_tool_${words[1]}\"\n"
            "            ;;\n"
            "        esac\n"
            "        ;;\n"
            "    esac\n"
            "\n"
            "    return \"${ret}\"\n"
            "}\n");
}

TEST(ZshScript, NamesThatAreNotPlainGetQuotedPatternsAndEncodedFunctions) {
  const std::string script =
      cairn::completionScript(cairn::Shell::Zsh, script_fixtures::namedTree("tool", {"ok", "a:b", "it's"}));
  const std::string root = functionText(script, "_tool");
  // Plain names share one branch, since the function name can be built from words[1]. Each other
  // name needs its own branch with a quoted pattern and a fixed function name: "@" and the bytes
  // of the name in hexadecimal, so "a:b" becomes @613a62. In the list, the colon in "a:b" is
  // escaped because _describe splits a pair at its first unescaped colon; the case pattern needs
  // no such escape.
  EXPECT_EQ(root.substr(root.find("        local -ar subcommands=(")),
            "        local -ar subcommands=(\n"
            "            'ok:'\n"
            "            'a\\:b:'\n"
            "            'it'\\''s:'\n"
            "            'help:Show subcommand help information.'\n"
            "        )\n"
            "        _describe -V subcommand subcommands\n"
            "        ;;\n"
            "    arg)\n"
            "        case \"${words[1]}\" in\n"
            "        ok|help)\n"
            "            \"_tool_${words[1]}\"\n"
            "            ;;\n"
            "        'a:b')\n"
            "            \"_tool_@613a62\"\n"
            "            ;;\n"
            "        'it'\\''s')\n"
            "            \"_tool_@69742773\"\n"
            "            ;;\n"
            "        esac\n"
            "        ;;\n"
            "    esac\n"
            "\n"
            "    return \"${ret}\"\n"
            "}\n");

  // A command without displayed arguments or subcommands still hands an empty list to _arguments.
  EXPECT_EQ(functionText(script, "_tool_ok"), "_tool_ok() {\n"
                                              "    local -i ret=1\n"
                                              "    local -ar arg_specs=(\n"
                                              "    )\n"
                                              "    _arguments -w -s -S : \"${arg_specs[@]}\" && ret=0\n"
                                              "\n"
                                              "    return \"${ret}\"\n"
                                              "}\n");

  // The "#compdef" line ends at a newline, so a name's control characters never reach the next line.
  const std::string odd =
      cairn::completionScript(cairn::Shell::Zsh, script_fixtures::namedTree("my\ntool", {}));
  // The newline inside the name is shown as "?", which keeps the whole directive on one line.
  EXPECT_EQ(odd.substr(0, odd.find('\n')), "#compdef my?tool");
  // Registration needs the real name, so compdef gets the newline through $'\n' between two quoted
  // parts. The function name uses the encoded form, where 0a is that newline.
  EXPECT_EQ(odd.substr(odd.rfind("\n}\n\n")),
            "\n}\n\n"
            "[[ \"${funcstack[1]}\" == _@6d790a746f6f6c ]] || compdef _@6d790a746f6f6c "
            "'my'$'\\n''tool'\n"
            "[[ \"${funcstack[1]}\" != _@6d790a746f6f6c ]] ||\n"
            "_@6d790a746f6f6c");
}

} // namespace
