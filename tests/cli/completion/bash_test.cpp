/*
 * Generates bash completion scripts from declared command trees and compares parts of them
 * character by character with the expected text; no bash is started. A declaration goes through
 * describedTree or namedTree into completionScript, which returns the whole script as one string,
 * and functionText then picks one shell function out of it by name. Functions are named after the
 * command path, so the root's is `_helper` and its child's `_helper_help`. Many checks cut the
 * text at an anchor found in it; substr throws std::out_of_range if the anchor is gone, so a
 * reworded anchor shows up as an exception rather than a text difference.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <string_view>

#include "cli/completion/completion_script.hpp"
#include "tests/cli/completion/script_fixtures.hpp"

namespace {

using script_fixtures::describedTree;
using script_fixtures::functionText;

TEST(BashScript, WritesTheHelpersCommandFunctions) {
  const std::string script =
      cairn::completionScript(cairn::Shell::Bash, describedTree(script_fixtures::kHelper));
  // The 13 characters are the 11 of the shebang line and two newlines, so the blank line after it
  // is part of the check.
  EXPECT_EQ(script.substr(0, 13), "#!/bin/bash\n\n");
  // The last closing brace at the start of a line ends the last function, so this pins everything
  // after it: one registration line, without a newline at its end.
  EXPECT_EQ(script.substr(script.rfind("\n}\n\n")), "\n}\n\ncomplete -o filenames -F _helper helper");

  // Only the part from the flags on is compared here; GivesTheRootsPreamble compares the part
  // before the same anchor.
  const std::string root = functionText(script, "_helper");
  const std::string rootTail = root.substr(root.find("    local -a flags"));
  EXPECT_EQ(rootTail, "    local -a flags=(-h --help)\n"
                      "    local -a options=()\n"
                      "    __helper_offer_flags_options 0\n"
                      "\n"
                      "    # Offer subcommand / subcommand argument completions\n"
                      "    local -r subcommand=\"${unparsed_words[0]}\"\n"
                      "    unset 'unparsed_words[0]'\n"
                      "    unparsed_words=(\"${unparsed_words[@]}\")\n"
                      "    case \"${subcommand}\" in\n"
                      "    reload-launch-agent|help)\n"
                      "        # Offer subcommand argument completions\n"
                      "        \"_helper_${subcommand}\"\n"
                      "        ;;\n"
                      "    *)\n"
                      "        # Offer subcommand completions\n"
                      "        COMPREPLY+=($(compgen -W 'reload-launch-agent help' -- \"${cur}\"))\n"
                      "        ;;\n"
                      "    esac\n"
                      "}\n");

  // The subcommand assigns flags and options without `local`, unlike the root, which declares both
  // arrays and then calls the subcommand's function: bash scoping is dynamic, so the assignment
  // reaches the root's arrays.
  EXPECT_EQ(functionText(script, "_helper_reload-launch-agent"), "_helper_reload-launch-agent() {\n"
                                                                 "    flags=(-h --help)\n"
                                                                 "    options=(--service-identifier)\n"
                                                                 "    __helper_offer_flags_options 0\n"
                                                                 "\n"
                                                                 "    # Offer option value completions\n"
                                                                 "    case \"${prev}\" in\n"
                                                                 "    '--service-identifier')\n"
                                                                 "        return\n"
                                                                 "        ;;\n"
                                                                 "    esac\n"
                                                                 "}\n");
  // A bash function body may not be empty, so a command with nothing to offer gets the no-op `:`.
  EXPECT_EQ(functionText(script, "_helper_help"), "_helper_help() {\n    :\n}\n");
  // The space at the end of the searched text makes it match a call with arguments. The helper
  // declares no custom completion, so no call may appear.
  EXPECT_EQ(script.find("__helper_custom_complete "), std::string::npos);
}

// The trap is set before any shell option changes: its double quotes expand `shopt -p` at once, so
// it holds the caller's settings and restores them when the function returns. CLI_SHELL and
// CLI_SHELL_VERSION are exported because the program that is called back reads them from its
// environment.
TEST(BashScript, GivesTheRootsPreamble) {
  const std::string root = functionText(
      cairn::completionScript(cairn::Shell::Bash, describedTree(script_fixtures::kHelper)), "_helper");
  EXPECT_EQ(root.substr(0, root.find("    local -a flags")),
            "_helper() {\n"
            "    trap \"$(shopt -p); $(shopt -po); trap - RETURN\" RETURN\n"
            "    shopt -s extglob\n"
            "    set +o history +o posix\n"
            "\n"
            "    local -xr CLI_SHELL=bash\n"
            "    local -x CLI_SHELL_VERSION\n"
            "    CLI_SHELL_VERSION=\"$(IFS='.'; printf %s \"${BASH_VERSINFO[*]}\")\"\n"
            "    local -r CLI_SHELL_VERSION\n"
            "\n"
            "    local -r cur=\"${2}\"\n"
            "    local -r prev=\"${3}\"\n"
            "\n"
            "    local -i positional_number\n"
            "    local -a unparsed_words=(\"${COMP_WORDS[@]:1:${COMP_CWORD}}\")\n"
            "\n");
}

// Every positional argument counts, hidden ones included, and gets its value completions; hidden
// and private named arguments are left out of the lists and the option cases.
TEST(BashScript, OffersValuesOfEveryKind) {
  const std::string script =
      cairn::completionScript(cairn::Shell::Bash, describedTree(script_fixtures::kRich));
  // The text up to the first blank line holds the lists and the call after them. The 3 passed
  // there is the number of positional arguments, matching the three cases below.
  const std::string build = functionText(script, "_rich_build");
  EXPECT_EQ(build.substr(0, build.find("\n\n")), "_rich_build() {\n"
                                                 "    flags=(-h --help)\n"
                                                 "    options=(--word --fetched --legacy)\n"
                                                 "    __rich_offer_flags_options 3");
  // The case labels count from 1 but the identifier in the call-back counts from 0, so case 1 asks
  // for positional@0. The list values are joined by a quoted newline, $'\n', into a single word
  // for -W.
  EXPECT_EQ(
      build.substr(build.find("    # Offer positional completions")),
      "    # Offer positional completions\n"
      "    case \"${positional_number}\" in\n"
      "    1)\n"
      "        __rich_add_completions -W \"$(__rich_custom_complete ---completion build -- positional@0 "
      "\"${COMP_CWORD}\" \"$(__rich_cursor_index_in_current_word)\")\"\n"
      "        return\n"
      "        ;;\n"
      "    2)\n"
      "        __rich_add_completions -W 'one'$'\\n''two'\n"
      "        return\n"
      "        ;;\n"
      "    3)\n"
      "        __rich_add_completions -o plusdirs -fX '!*.@(c|h)'\n"
      "        return\n"
      "        ;;\n"
      "    esac\n"
      "}\n");

  const std::string rich = functionText(script, "_rich");
  // One option's expected entry: the case pattern with all names of the option, and the line that
  // adds its candidates.
  struct Case {
    std::string pattern, fragment;
  };
  const Case cases[] = {
      {"'-c'|'--color'", "__rich_add_completions -W 'red'$'\\n''green'$'\\n''blue'"},
      {"'--input'", "__rich_add_completions -o plusdirs -fX '!*.@(json|yaml)'"},
      {"'--log'", "__rich_add_completions -f"},
      {"'--config'", "__rich_add_completions -o plusdirs -fX '!*.@(toml)'"},
      {"'--out-dir'", "__rich_add_completions -d"},
      {"'--format'", "__rich_add_completions -W \"$(eval 'printf '\\''%s\\n'\\'' plain fancy')\""},
      {"'--legacy'",
       "__rich_add_completions -W \"$(__rich_custom_complete ---completion build -- --legacy)\""},
  };
  for (const Case& c : cases) {
    // The whole entry is searched as one piece, so the fragment must stand directly under its own
    // pattern and be followed by the return; a fragment that ended up under another option would
    // not match.
    const std::string entry =
        "    " + c.pattern + ")\n        " + c.fragment + "\n        return\n        ;;\n";
    // `--legacy` is declared by the build subcommand, so its entry is looked up in that function
    // and the others in the root's.
    EXPECT_NE((c.pattern == "'--legacy'" ? build : rich).find(entry), std::string::npos) << entry;
  }
  // An option without a completion still gets an entry, which returns without adding candidates.
  EXPECT_NE(rich.find("    '--tag')\n        return\n        ;;\n"), std::string::npos);
  // The whole script is searched, not only the two functions above, so these words must not turn
  // up in any other name or text of the fixture either.
  for (const char* absent : {"secret", "internal", "extra"})
    EXPECT_EQ(script.find(absent), std::string::npos) << absent;
}

// Plain names share one case that builds the function name from the typed word. Any other name
// needs its own case with a fixed function name: `@` and the bytes of the name in hexadecimal, so
// "a b" is 61 20 62 and gives `_tool_@612062`.
TEST(BashScript, NamesThatAreNotPlainGetQuotedPatternsAndEncodedFunctions) {
  const std::string script =
      cairn::completionScript(cairn::Shell::Bash, script_fixtures::namedTree("tool", {"ok", "a b", "it's"}));
  const std::string root = functionText(script, "_tool");
  // A single quote inside a quoted word is written as '\'' (close, escaped quote, reopen). The
  // candidates are separated by newlines here, since a list split at spaces would break "a b" in
  // two.
  EXPECT_EQ(root.substr(root.find("    case \"${subcommand}\"")),
            "    case \"${subcommand}\" in\n"
            "    ok|help)\n"
            "        # Offer subcommand argument completions\n"
            "        \"_tool_${subcommand}\"\n"
            "        ;;\n"
            "    'a b')\n"
            "        # Offer subcommand argument completions\n"
            "        \"_tool_@612062\"\n"
            "        ;;\n"
            "    'it'\\''s')\n"
            "        # Offer subcommand argument completions\n"
            "        \"_tool_@69742773\"\n"
            "        ;;\n"
            "    *)\n"
            "        # Offer subcommand completions\n"
            "        __tool_add_completions -W 'ok'$'\\n''a b'$'\\n''it'\\''s'$'\\n''help'\n"
            "        ;;\n"
            "    esac\n"
            "}\n");
  // The function must be defined under the same encoded name that the case above calls.
  EXPECT_EQ(functionText(script, "_tool_@612062"), "_tool_@612062() {\n    :\n}\n");

  // The root's name is encoded in the same way for the function, with the newline as 0a, while the
  // registered command keeps its real name, quoted.
  const std::string odd =
      cairn::completionScript(cairn::Shell::Bash, script_fixtures::namedTree("my\ntool", {}));
  EXPECT_EQ(odd.substr(odd.rfind("\n}\n\n")),
            "\n}\n\ncomplete -o filenames -F _@6d790a746f6f6c 'my'$'\\n''tool'");
}

// Commands that share their argument declarations, as siblings often do, each get the entries of
// those arguments, the call-back's naming the command itself; a declaration at another place, or
// another declaration at the same place, gets its own.
constexpr std::string_view kRegions[] = {"north", "south"};
constexpr cairn::ArgumentSpec kSharedArguments[] = {
    {.key = "region",
     .kind = cairn::ArgumentKind::Option,
     .completion = cairn::CompletionKind::list(kRegions)},
    {.key = "profile",
     .kind = cairn::ArgumentKind::Option,
     .completion = cairn::CompletionKind::customCompletion(script_fixtures::noCandidates)},
    {.key = "tag", .kind = cairn::ArgumentKind::Option},
};
// The tag declaration moves from index 2 to index 0, and index 1 holds a region without values
// where the shared list has the profile. Entries reused by index alone or by key alone would both
// come out wrong for this command.
constexpr cairn::ArgumentSpec kOtherArguments[] = {
    kSharedArguments[2],
    {.key = "region", .kind = cairn::ArgumentKind::Option},
};
constexpr cairn::CommandSpec kGet = {.typeName = "Get", .arguments = kSharedArguments};
constexpr cairn::CommandSpec kPut = {.typeName = "Put", .arguments = kSharedArguments};
constexpr cairn::CommandSpec kDrop = {.typeName = "Drop", .arguments = kOtherArguments};
constexpr cairn::CommandSpec kCopy = {.typeName = "Copy", .arguments = kSharedArguments};
// kDrop stands between kPut and kCopy, so the shared entries must still be right for a command
// declared after one with different arguments.
constexpr const cairn::CommandSpec* kSharingChildren[] = {&kGet, &kPut, &kDrop, &kCopy};
constexpr cairn::CommandSpec kSharing = {.typeName = "Store", .subcommands = kSharingChildren};

TEST(BashScript, CommandsSharingDeclarationsGetTheirOwnEntries) {
  const std::string script = cairn::completionScript(cairn::Shell::Bash, describedTree(kSharing));
  // Cuts out the option cases, from the `case` line up to but not including `esac`. Without such a
  // case it returns the whole function, so that the failure message shows what was written
  // instead.
  auto valueCases = [&](const std::string& function) {
    const std::string text = functionText(script, function);
    const std::size_t start = text.find("    case \"${prev}\" in\n");
    return start == std::string::npos ? text : text.substr(start, text.find("    esac\n", start) - start);
  };
  // The command's name appears only in the call-back of `--profile`; the rest of the text is the
  // same for every command that shares the arguments.
  auto sharedCases = [](const std::string& command) {
    return "    case \"${prev}\" in\n"
           "    '--region')\n"
           "        __store_add_completions -W 'north'$'\\n''south'\n"
           "        return\n"
           "        ;;\n"
           "    '--profile')\n"
           "        __store_add_completions -W \"$(__store_custom_complete ---completion " +
           command +
           " -- --profile \"${COMP_CWORD}\" \"$(__store_cursor_index_in_current_word)\")\"\n"
           "        return\n"
           "        ;;\n"
           "    '--tag')\n"
           "        return\n"
           "        ;;\n";
  };
  for (const std::string command : {"get", "put", "copy"})
    EXPECT_EQ(valueCases("_store_" + command), sharedCases(command)) << command;
  // The entries follow the order of declaration, so the tag comes first, and the region must not
  // offer north and south.
  EXPECT_EQ(valueCases("_store_drop"), "    case \"${prev}\" in\n"
                                       "    '--tag')\n"
                                       "        return\n"
                                       "        ;;\n"
                                       "    '--region')\n"
                                       "        return\n"
                                       "        ;;\n");
}

// Constructs that the bash of macOS, 3.2, rejects or reads differently.
TEST(BashScript, KeepsToWhatBash32Accepts) {
  struct Construct {
    const char* pattern;
    const char* reason;
  };
  // The patterns are matched against the script's text and are case-sensitive: `local -a flags`
  // passes, while `local -A map` or `local -n ref` does not.
  const Construct constructs[] = {
      {R"(\bmapfile\b|\breadarray\b)", "mapfile and readarray are bash 4"},
      {R"(\b(declare|local|typeset)\s+-[a-zA-Z]*[An])", "associative arrays and namerefs are bash 4"},
      {R"(\$\{[^}]*(,,|\^\^|,\}|\^\}))", "case conversion expansions are bash 4"},
      {R"(\bcompopt\b)", "compopt is bash 4"},
      {R"(\bnosort\b)", "complete -o nosort is bash 4.4"},
      {R"(\[-[0-9]+\])", "negative subscripts are bash 4.3"},
      {R"(\$\{[A-Za-z_]+:\s*-[0-9])", "negative substring offsets are bash 4.2"},
      {R"(\$\{[^}]*@[QEPAaKk]\})", "parameter transformations are bash 4.4"},
      {R"(\bdeclare\s+-g\b|\blocal\s+-\s*$)", "declare -g and local - are bash 4.2 and 4.4"},
      {R"(;;&|;&|\|&|&>>)", "these operators are bash 4"},
      {R"(\bcoproc\b|\bglobstar\b|\blastpipe\b|\bwait\s+-n\b|\$BASHPID)", "bash 4 features"},
      {R"(\{[A-Za-z_]+\}[<>])", "automatic file descriptors are bash 4.1"},
  };
  // Several trees are needed because the declarations decide what is written: the helper's script,
  // for one, contains no call-back.
  for (const cairn::CommandSpec* root :
       {&script_fixtures::kHelper, &script_fixtures::kRich, &script_fixtures::kHostile}) {
    const std::string script = cairn::completionScript(cairn::Shell::Bash, describedTree(*root));
    for (const Construct& construct : constructs) {
      // The match refers into `script`, which therefore has to be a named string that outlives it.
      // The message is built only on failure and shows the reason with the text that was found.
      std::smatch match;
      EXPECT_FALSE(std::regex_search(script, match, std::regex(construct.pattern)))
          << construct.reason << ": " << match.str();
    }
  }
}

} // namespace
