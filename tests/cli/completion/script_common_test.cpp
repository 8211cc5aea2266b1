#include "cli/completion/script_common.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/completion/script_fixtures.hpp"

namespace {

using namespace cli::detail;

struct QuotingCase {
  std::string text;
  std::string shell, fish, zsh, zshSubcommand;
};

TEST(Quoting, EscapesEachShellsSpecialCharacters) {
  const QuotingCase cases[] = {
      {"plain-name", "plain-name", "plain-name", "plain-name", "plain-name"},
      {"", "", "", "", ""},
      {"it's", "it'\\''s", "it\\'s", "it'\\''s", "it'\\''s"},
      {"''", "'\\'''\\''", "\\'\\'", "'\\'''\\''", "'\\'''\\''"},
      {"a\\b", "a\\b", "a\\\\b", "a\\\\b", "a\\\\b"},
      {"\\'", "\\'\\''", "\\\\\\'", "\\\\'\\''", "\\\\'\\''"},
      {"a:b", "a:b", "a:b", "a\\:b", "a\\:b"},
      {"[x]", "[x]", "[x]", "\\[x\\]", "[x]"},
      {"$(x) `y` \"z\"", "$(x) `y` \"z\"", "$(x) `y` \"z\"", "$(x) `y` \"z\"", "$(x) `y` \"z\""},
      {"line\nbreak", "line\nbreak", "line\nbreak", "line\nbreak", "line\nbreak"},
  };
  for (const QuotingCase& c : cases) {
    EXPECT_EQ(shellQuote(c.text), c.shell) << c.text;
    EXPECT_EQ(fishQuote(c.text), c.fish) << c.text;
    EXPECT_EQ(zshEscape(c.text), c.zsh) << c.text;
    EXPECT_EQ(zshEscapeSubcommandName(c.text), c.zshSubcommand) << c.text;
  }
}

TEST(Quoting, FishQuoteTwiceNestsOneLevelDeeper) {
  EXPECT_EQ(fishQuote(fishQuote("a'b\\c")), "a\\\\\\'b\\\\\\\\c");
}

struct WordCase {
  std::string text;
  std::string shell, fish;
};

TEST(Quoting, WordsStayBareOnlyWhenEveryShellTakesThemLiterally) {
  const WordCase cases[] = {
      {"--service-identifier", "--service-identifier", "--service-identifier"},
      {"positional@0", "positional@0", "positional@0"},
      {"---completion", "---completion", "---completion"},
      {"a/b:c,d+e", "a/b:c,d+e", "a/b:c,d+e"},
      {"", "''", "''"},
      {"two words", "'two words'", "'two words'"},
      {"=cmd", "'=cmd'", "'=cmd'"},
      {"~user", "'~user'", "'~user'"},
      {"*", "'*'", "'*'"},
      {"it's", "'it'\\''s'", "'it\\'s'"},
      {"$(x)", "'$(x)'", "'$(x)'"},
      {"a\\b", "'a\\b'", "'a\\\\b'"},
      {"a\nb", "'a'$'\\n''b'", "'a'\\n'b'"},
  };
  for (const WordCase& c : cases) {
    EXPECT_EQ(shellWord(c.text), c.shell) << c.text;
    EXPECT_EQ(fishWord(c.text), c.fish) << c.text;
  }
}

TEST(FunctionNames, KeepPlainNamesAndEncodeTheRest) {
  struct Case {
    std::string name, part;
  };
  const Case cases[] = {
      {"reload-launch-agent", "reload-launch-agent"},
      {"v1.2_x", "v1.2_x"},
      {"a b", "@612062"},
      {"", "@"},
      {"x@y", "@784079"},
      {"\xc3\xa9", "@c3a9"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(functionNamePart(c.name), c.part) << c.name;
}

TEST(FunctionNames, JoinTheCommandPath) {
  cli::CommandDescription tree = script_fixtures::describedTree(script_fixtures::kHelper);
  EXPECT_EQ(scriptPrefix(tree), "__helper");
  EXPECT_EQ(commandFunctionName(tree), "_helper");
  EXPECT_EQ(commandFunctionName(tree.subcommands[0]), "_helper_reload-launch-agent");
  EXPECT_EQ(commandFunctionName(tree.subcommands[1]), "_helper_help");

  cli::CommandDescription odd;
  odd.superCommands = {"root", "a b"};
  odd.commandName = "c";
  EXPECT_EQ(commandFunctionName(odd), "_root_@612062_c");
}

TEST(CallbackWords, NameThePathAndTheArgument) {
  cli::CommandDescription helper = script_fixtures::describedTree(script_fixtures::kHelper);
  EXPECT_EQ(callbackWords(helper.subcommands[0], 0),
            (std::vector<std::string>{"---completion", "reload-launch-agent", "--", "--service-identifier"}));

  cli::CommandDescription rich = script_fixtures::describedTree(script_fixtures::kRich);
  const cli::CommandDescription& build = rich.subcommands[0];
  // build: word, fetched, legacy, internalToken (private), target, extra (hidden), files, help.
  EXPECT_EQ(callbackWords(build, 4),
            (std::vector<std::string>{"---completion", "build", "--", "positional@0"}));
  EXPECT_EQ(callbackWords(build, 6),
            (std::vector<std::string>{"---completion", "build", "--", "positional@2"}));
  EXPECT_EQ(callbackWords(rich, 0), (std::vector<std::string>{"---completion", "--", "--verbose"}));
  const cli::CommandDescription& add = rich.subcommands[1].subcommands[0];
  EXPECT_EQ(callbackWords(add, 1),
            (std::vector<std::string>{"---completion", "remote", "add", "--", "positional@0"}));

  cli::CommandDescription nameless;
  nameless.commandName = "root";
  cli::ArgumentDescription option;
  option.kind = cli::ArgumentKind::Option;
  nameless.arguments.push_back(option);
  EXPECT_EQ(callbackWords(nameless, 0), (std::vector<std::string>{"---completion", "--", "---"}));
}

TEST(DisplayedItems, LeaveOutHiddenAndPrivateOnesButCountEveryPositional) {
  cli::CommandDescription rich = script_fixtures::describedTree(script_fixtures::kRich);
  std::vector<std::string> subcommands;
  for (const cli::CommandDescription* subcommand : displayedSubcommands(rich))
    subcommands.push_back(subcommand->commandName);
  EXPECT_EQ(subcommands, (std::vector<std::string>{"build", "remote", "help"}));

  const cli::CommandDescription& build = rich.subcommands[0];
  std::vector<std::string> arguments;
  for (const cli::ArgumentDescription* argument : displayedArguments(build))
    arguments.push_back(argument->valueName);
  EXPECT_EQ(arguments, (std::vector<std::string>{"word", "fetched", "legacy", "target", "files", "help"}));
  EXPECT_EQ(positionalCount(build), 3u);
}

} // namespace
