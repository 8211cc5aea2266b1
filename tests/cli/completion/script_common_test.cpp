#include "cli/completion/script_common.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cli/dump/displayed.hpp"
#include "tests/cli/completion/script_fixtures.hpp"

namespace {

using namespace cli::detail;

// What the append functions write after a "<" already in the buffer, which they leave as it is.
std::string quoted(std::string_view text, QuoteStyle style, int depth = 1,
                   const CharacterSet& backslashed = {}) {
  std::string out = "<";
  appendQuoted(out, text, style, depth, backslashed);
  return out;
}

std::string word(std::string_view text, QuoteStyle style, int depth = 0) {
  std::string out = "<";
  appendWord(out, text, style, depth);
  return out;
}

// Each row gives the set's characters, bytes it holds and bytes it does not, across all four
// words of its bits.
TEST(CharacterSet, HoldsExactlyItsBytes) {
  struct Case {
    std::string_view characters, in, out;
  };
  const Case cases[] = {
      {"", "", std::string_view("\0a\x7f\xff", 4)},
      {"?@", "?@", ">A"},
      {std::string_view("\0\x3f\x40\x7f\x80\xbf\xc0\xff", 8),
       std::string_view("\0\x3f\x40\x7f\x80\xbf\xc0\xff", 8), "\x01\x3e\x41\x7e\x81\xbe\xc1\xfe"},
  };
  for (const Case& c : cases) {
    const CharacterSet set(c.characters);
    for (char in : c.in)
      EXPECT_TRUE(set.contains(in)) << static_cast<int>(static_cast<unsigned char>(in));
    for (char out : c.out)
      EXPECT_FALSE(set.contains(out)) << static_cast<int>(static_cast<unsigned char>(out));
  }
}

// Each row gives the text as it stands inside bash's or zsh's single quotes, inside fish's, inside
// two nested pairs of each, and inside one pair after a backslash before ":", "\", "[" and "]". A
// newline ends every pair at once, so it takes the form of the outermost pair.
TEST(Quoting, EscapesEachShellsSpecialCharactersAtEveryDepth) {
  struct Case {
    std::string text;
    std::string posix, fish, posixTwice, fishTwice, posixBackslashed, fishBackslashed;
  };
  const Case cases[] = {
      {"plain-name", "<plain-name", "<plain-name", "<plain-name", "<plain-name", "<plain-name",
       "<plain-name"},
      {"", "<", "<", "<", "<", "<", "<"},
      {"it's", "<it'\\''s", "<it\\'s", "<it'\\''\\'\\'''\\''s", "<it\\\\\\'s", "<it'\\''s", "<it\\'s"},
      {"''", "<'\\'''\\''", "<\\'\\'", "<'\\''\\'\\'''\\'''\\''\\'\\'''\\''", "<\\\\\\'\\\\\\'",
       "<'\\'''\\''", "<\\'\\'"},
      {"a\\b", "<a\\b", "<a\\\\b", "<a\\b", "<a\\\\\\\\b", "<a\\\\b", "<a\\\\\\\\b"},
      {"\\'", "<\\'\\''", "<\\\\\\'", "<\\'\\''\\'\\'''\\''", "<\\\\\\\\\\\\\\'", "<\\\\'\\''",
       "<\\\\\\\\\\'"},
      {"a:b", "<a:b", "<a:b", "<a:b", "<a:b", "<a\\:b", "<a\\\\:b"},
      {"[x]", "<[x]", "<[x]", "<[x]", "<[x]", "<\\[x\\]", "<\\\\[x\\\\]"},
      {"$(x) `y` \"z\"", "<$(x) `y` \"z\"", "<$(x) `y` \"z\"", "<$(x) `y` \"z\"", "<$(x) `y` \"z\"",
       "<$(x) `y` \"z\"", "<$(x) `y` \"z\""},
      {"line\nbreak", "<line'$'\\n''break", "<line'\\n'break", "<line'$'\\n''break", "<line'\\n'break",
       "<line'$'\\n''break", "<line'\\n'break"},
      {"'\n", "<'\\'''$'\\n''", "<\\''\\n'", "<'\\''\\'\\'''\\'''$'\\n''", "<\\\\\\''\\n'", "<'\\'''$'\\n''",
       "<\\''\\n'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(quoted(c.text, QuoteStyle::Posix), c.posix);
    EXPECT_EQ(quoted(c.text, QuoteStyle::Fish), c.fish);
    EXPECT_EQ(quoted(c.text, QuoteStyle::Posix, 2), c.posixTwice);
    EXPECT_EQ(quoted(c.text, QuoteStyle::Fish, 2), c.fishTwice);
    EXPECT_EQ(quoted(c.text, QuoteStyle::Posix, 1, CharacterSet(":\\[]")), c.posixBackslashed);
    EXPECT_EQ(quoted(c.text, QuoteStyle::Fish, 1, CharacterSet(":\\[]")), c.fishBackslashed);
  }
}

// Each row gives the word as bash or zsh code, as fish code, and as either written inside one more
// pair of quotes: the word's own quotes hold its newlines' form, which the outer quotes escape.
TEST(Quoting, WordsStayBareOnlyWhenEveryShellTakesThemLiterally) {
  struct Case {
    std::string text;
    std::string posix, fish, posixQuoted, fishQuoted;
  };
  const Case cases[] = {
      {"--service-identifier", "<--service-identifier", "<--service-identifier", "<--service-identifier",
       "<--service-identifier"},
      {"positional@0", "<positional@0", "<positional@0", "<positional@0", "<positional@0"},
      {"---completion", "<---completion", "<---completion", "<---completion", "<---completion"},
      {"a/b:c,d+e", "<a/b:c,d+e", "<a/b:c,d+e", "<a/b:c,d+e", "<a/b:c,d+e"},
      {"", "<''", "<''", "<'\\'''\\''", "<\\'\\'"},
      {"two words", "<'two words'", "<'two words'", "<'\\''two words'\\''", "<\\'two words\\'"},
      {"=cmd", "<'=cmd'", "<'=cmd'", "<'\\''=cmd'\\''", "<\\'=cmd\\'"},
      {"~user", "<'~user'", "<'~user'", "<'\\''~user'\\''", "<\\'~user\\'"},
      {"*", "<'*'", "<'*'", "<'\\''*'\\''", "<\\'*\\'"},
      {"it's", "<'it'\\''s'", "<'it\\'s'", "<'\\''it'\\''\\'\\'''\\''s'\\''", "<\\'it\\\\\\'s\\'"},
      {"$(x)", "<'$(x)'", "<'$(x)'", "<'\\''$(x)'\\''", "<\\'$(x)\\'"},
      {"a\\b", "<'a\\b'", "<'a\\\\b'", "<'\\''a\\b'\\''", "<\\'a\\\\\\\\b\\'"},
      {"a\nb", "<'a'$'\\n''b'", "<'a'\\n'b'", "<'\\''a'\\''$'\\''\\n'\\'''\\''b'\\''",
       "<\\'a\\'\\\\n\\'b\\'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(word(c.text, QuoteStyle::Posix), c.posix);
    EXPECT_EQ(word(c.text, QuoteStyle::Fish), c.fish);
    EXPECT_EQ(word(c.text, QuoteStyle::Posix, 1), c.posixQuoted);
    EXPECT_EQ(word(c.text, QuoteStyle::Fish, 1), c.fishQuoted);
  }
}

TEST(PrefixedText, PutsThePrefixAtEveryPlaceholder) {
  static constexpr PrefixedText kText("%PREFIX%_a() {\n    %PREFIX%_b %PREFIX%%PREFIX%\n}\n%PREFIX");
  static constexpr PrefixedText kPlain("no placeholder");
  static constexpr PrefixedText kEmpty("");
  struct Case {
    const PrefixedText* text;
    std::string_view prefix;
    std::string expected;
  };
  const Case cases[] = {
      {&kText, "__helper", "<__helper_a() {\n    __helper_b __helper__helper\n}\n%PREFIX"},
      {&kText, "", "<_a() {\n    _b \n}\n%PREFIX"},
      {&kPlain, "__helper", "<no placeholder"},
      {&kEmpty, "__helper", "<"},
  };
  for (const Case& c : cases) {
    std::string out = "<";
    c.text->appendTo(out, c.prefix);
    EXPECT_EQ(out, c.expected) << c.prefix;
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
  for (const Case& c : cases) {
    std::string out = "<";
    appendFunctionNamePart(out, c.name);
    EXPECT_EQ(out, "<" + c.part) << c.name;
  }
}

std::string functionName(const cli::CommandDescription& command) {
  std::string out = "<";
  appendCommandFunctionName(out, command);
  return out;
}

TEST(FunctionNames, JoinTheCommandPath) {
  cli::CommandDescription tree = script_fixtures::describedTree(script_fixtures::kHelper);
  EXPECT_EQ(scriptPrefix(tree), "__helper");
  EXPECT_EQ(functionName(tree), "<_helper");
  EXPECT_EQ(functionName(tree.subcommands[0]), "<_helper_reload-launch-agent");
  EXPECT_EQ(functionName(tree.subcommands[1]), "<_helper_help");

  cli::CommandDescription odd;
  odd.superCommands = {"root", "a b"};
  odd.commandName = "c";
  EXPECT_EQ(functionName(odd), "<_root_@612062_c");
  odd.superCommands.clear();
  odd.commandName = "a b";
  EXPECT_EQ(scriptPrefix(odd), "__@612062");
}

std::string callbackWords(const cli::CommandDescription& command, std::size_t argumentIndex,
                          QuoteStyle style = QuoteStyle::Posix, int depth = 0) {
  std::string out = "<";
  appendCallbackWords(out, command, argumentIndex, style, depth);
  return out;
}

TEST(CallbackWords, NameThePathAndTheArgument) {
  cli::CommandDescription helper = script_fixtures::describedTree(script_fixtures::kHelper);
  EXPECT_EQ(callbackWords(helper.subcommands[0], 0),
            "<---completion reload-launch-agent -- --service-identifier");

  cli::CommandDescription rich = script_fixtures::describedTree(script_fixtures::kRich);
  const cli::CommandDescription& build = rich.subcommands[0];
  // build: word, fetched, legacy, internalToken (private), target, extra (hidden), files, help.
  EXPECT_EQ(callbackWords(build, 4), "<---completion build -- positional@0");
  EXPECT_EQ(callbackWords(build, 6), "<---completion build -- positional@2");
  EXPECT_EQ(callbackWords(rich, 0), "<---completion -- --verbose");
  const cli::CommandDescription& add = rich.subcommands[1].subcommands[0];
  EXPECT_EQ(callbackWords(add, 1), "<---completion remote add -- positional@0");

  cli::CommandDescription nameless;
  nameless.commandName = "root";
  cli::ArgumentDescription option;
  option.kind = cli::ArgumentKind::Option;
  nameless.arguments.push_back(option);
  EXPECT_EQ(callbackWords(nameless, 0), "<---completion -- ---");
}

// Each word is written as `appendWord` writes it; the root's name is left out.
TEST(CallbackWords, AreWordsOfTheShellsCode) {
  cli::CommandDescription command;
  command.superCommands = {"root's", "a b"};
  command.commandName = "c'd";
  cli::ArgumentDescription option;
  option.kind = cli::ArgumentKind::Option;
  option.preferredName = cli::ArgumentName::longName("it's");
  command.arguments.push_back(option);
  EXPECT_EQ(callbackWords(command, 0), "<---completion 'a b' 'c'\\''d' -- '--it'\\''s'");
  EXPECT_EQ(callbackWords(command, 0, QuoteStyle::Fish), "<---completion 'a b' 'c\\'d' -- '--it\\'s'");
  EXPECT_EQ(callbackWords(command, 0, QuoteStyle::Posix, 1),
            "<---completion '\\''a b'\\'' '\\''c'\\''\\'\\'''\\''d'\\'' -- '\\''--it'\\''\\'\\'''\\''s'\\''");
}

TEST(DisplayedItems, LeaveOutHiddenAndPrivateOnesButCountEveryPositional) {
  cli::CommandDescription rich = script_fixtures::describedTree(script_fixtures::kRich);
  std::vector<std::string> subcommands;
  for (const cli::CommandDescription& subcommand : cli::displayedSubcommands(rich))
    subcommands.push_back(subcommand.commandName);
  EXPECT_EQ(subcommands, (std::vector<std::string>{"build", "remote", "help"}));

  const cli::CommandDescription& build = rich.subcommands[0];
  std::vector<std::string> arguments;
  for (const cli::ArgumentDescription& argument : cli::displayedArguments(build))
    arguments.push_back(argument.valueName);
  EXPECT_EQ(arguments, (std::vector<std::string>{"word", "fetched", "legacy", "target", "files", "help"}));
  EXPECT_EQ(positionalCount(build), 3u);

  // Items left out at both ends, then every item left out.
  cli::CommandDescription edges;
  for (bool shown : {false, true, false}) {
    edges.subcommands.emplace_back();
    edges.subcommands.back().shouldDisplay = shown;
    edges.subcommands.back().commandName = std::to_string(edges.subcommands.size());
  }
  subcommands.clear();
  for (const cli::CommandDescription& subcommand : cli::displayedSubcommands(edges))
    subcommands.push_back(subcommand.commandName);
  EXPECT_EQ(subcommands, (std::vector<std::string>{"2"}));
  EXPECT_FALSE(cli::displayedSubcommands(edges).empty());
  edges.subcommands[1].shouldDisplay = false;
  EXPECT_TRUE(cli::displayedSubcommands(edges).empty());
  EXPECT_TRUE(cli::displayedArguments(edges).empty());
}

} // namespace
