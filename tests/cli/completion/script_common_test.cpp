/*
 * Tests the building blocks of the script generators one by one, from single bytes up to whole
 * command paths. Quoting comes first, since callback words are written with the same word rules,
 * and function names have their own encoding. The later tests walk described trees to check which
 * arguments and subcommands are listed and how they are numbered. Small wrappers start each buffer
 * with "<", so an expected value also shows that earlier output survives.
 */
#include "cli/completion/script_common.hpp"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/cli/completion/script_fixtures.hpp"

namespace {

using namespace cairn::detail;

// What the append functions write after a "<" already in the buffer, which they leave as it is.
std::string quoted(std::string_view text, QuoteStyle style, int depth = 1,
                   const CharacterSet& backslashed = {}) {
  std::string out = "<";
  appendQuoted(out, text, QuoteRule(style, backslashed), depth);
  return out;
}

// Depth counts the pairs of quotes around the output. A word brings its own quotes when it needs
// them, so plain code is depth 0 here, while `quoted` writes text that already stands inside one
// pair and starts at 1.
std::string word(std::string_view text, QuoteStyle style, int depth = 0) {
  std::string out = "<";
  appendWord(out, text, style, depth);
  return out;
}

// Each row gives the set's characters, bytes it holds and bytes it does not, from the lowest byte
// to the highest.
TEST(CharacterSet, HoldsExactlyItsBytes) {
  // Views with an explicit length are needed where the bytes include NUL, because a view made from
  // a plain literal would end there.
  struct Case {
    std::string_view characters, in, out;
  };
  // The last row takes both ends of each run of 64 byte values, 0x00 and 0x3f, 0x40 and 0x7f and
  // so on, and checks that the values just inside those ends are absent. Bytes from 0x80 up are
  // negative where char is signed, so they show whether `contains` treats them as 128 to 255.
  const Case cases[] = {
      {"", "", std::string_view("\0a\x7f\xff", 4)},
      {"?@", "?@", ">A"},
      {std::string_view("\0\x3f\x40\x7f\x80\xbf\xc0\xff", 8),
       std::string_view("\0\x3f\x40\x7f\x80\xbf\xc0\xff", 8), "\x01\x3e\x41\x7e\x81\xbe\xc1\xfe"},
  };
  for (const Case& c : cases) {
    const CharacterSet set(c.characters);
    // Failures print the byte as a number from 0 to 255; streamed as a char, NUL or 0xff would be
    // unreadable.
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
    // The C++ literal holds four characters: colon, backslash and both brackets. The quote is not
    // among them, so rows with only a quote match the plain depth-one form.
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
  // An empty word needs '' or it would vanish from the command line. "=cmd" is quoted because zsh
  // expands a leading "=" to a command's path, and "~user" because a leading tilde names a home
  // directory. The last two columns show that bare words stay the same inside outer quotes, while
  // fish's 'it\'s' turns into \'it\\\'s\'.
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
  // Covers a placeholder at the very start, two in a row, and a final "%PREFIX" without its
  // closing percent sign, which stays as ordinary text. Being constexpr, the objects also prove
  // that a text can be prepared at compile time.
  static constexpr PrefixedText kText("%PREFIX%_a() {\n    %PREFIX%_b %PREFIX%%PREFIX%\n}\n%PREFIX");
  static constexpr PrefixedText kPlain("no placeholder");
  static constexpr PrefixedText kEmpty("");
  struct Case {
    const PrefixedText* text;
    std::string_view prefix;
    std::string expected;
  };
  // An empty prefix simply removes the placeholders, so "%PREFIX%_a" becomes "_a".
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
  // A name with any other character is encoded whole, as "@" and two hex digits for each byte: "a
  // b" is 61 20 62. A name that itself contains "@" is encoded too, so a plain name cannot be
  // mistaken for an encoded one, and the empty name still leaves a visible "@".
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

std::string functionName(const cairn::CommandNode& command) {
  std::string out = "<";
  appendCommandFunctionName(out, command);
  return out;
}

// Each command on the path is encoded by itself and joined with "_", so one odd name does not
// change its neighbours.
TEST(FunctionNames, JoinTheCommandPath) {
  const cairn::CommandNode& tree = script_fixtures::describedTree(script_fixtures::kHelper);
  EXPECT_EQ(scriptPrefix(tree), "__helper");
  EXPECT_EQ(functionName(tree), "<_helper");
  EXPECT_EQ(functionName(*tree.children()[0]), "<_helper_reload-launch-agent");
  // The help command is reached through `helpBelow`, not through `children`.
  EXPECT_EQ(functionName(tree.helpBelow()), "<_helper_help");

  // These declarations are static because a constexpr object may hold the address of another only
  // if that one has static storage.
  static constexpr cairn::CommandSpec kC = {.typeName = "C", .commandName = "c"};
  static constexpr const cairn::CommandSpec* kSpacedChildren[] = {&kC};
  static constexpr cairn::CommandSpec kSpaced = {
      .typeName = "AB", .commandName = "a b", .subcommands = kSpacedChildren};
  static constexpr const cairn::CommandSpec* kRootChildren[] = {&kSpaced};
  static constexpr cairn::CommandSpec kRoot = {.typeName = "Root", .subcommands = kRootChildren};
  // `kRoot` sets no command name, so "root" comes from its type name.
  EXPECT_EQ(functionName(testing_support::nodeAt({&kRoot, &kSpaced, &kC})), "<_root_@612062_c");
  EXPECT_EQ(scriptPrefix(testing_support::nodeAt({&kSpaced})), "__@612062");
}

// The callback words of the argument at `argumentIndex` among those that `command` lists.
std::string callbackWords(const cairn::CommandNode& command, std::size_t argumentIndex,
                          QuoteStyle style = QuoteStyle::Posix, int depth = 0) {
  std::string out = "<";
  // The index counts down and matches once, at zero; the unsigned value then wraps to its maximum,
  // so later arguments are passed over. An index beyond the list leaves just "<". Passing false
  // keeps hidden and private arguments in the count.
  for (const cairn::ListedArgument& argument : command.listedArguments(false))
    if (argumentIndex-- == 0) appendCallbackWords(out, command, argument, style, depth);
  return out;
}

TEST(CallbackWords, NameThePathAndTheArgument) {
  const cairn::CommandNode& helper = script_fixtures::describedTree(script_fixtures::kHelper);
  EXPECT_EQ(callbackWords(*helper.children()[0], 0),
            "<---completion reload-launch-agent -- --service-identifier");

  const cairn::CommandNode& rich = script_fixtures::describedTree(script_fixtures::kRich);
  const cairn::CommandNode& build = *rich.children()[0];
  // build: word, fetched, legacy, internalToken (private), target, extra (hidden), files, help.
  EXPECT_EQ(callbackWords(build, 4), "<---completion build -- positional@0");
  // Positionals are numbered with the hidden ones included: `target` is 0, `extra` is 1 and
  // `files` is 2.
  EXPECT_EQ(callbackWords(build, 6), "<---completion build -- positional@2");
  // The root has no path words, so "--" follows directly. The long name is used although the short
  // one is declared first.
  EXPECT_EQ(callbackWords(rich, 0), "<---completion -- --verbose");
  const cairn::CommandNode& add = *rich.children()[1]->children()[0];
  EXPECT_EQ(callbackWords(add, 1), "<---completion remote add -- positional@0");

  // An explicitly empty name list leaves the option without any name, and its word is then "---".
  static constexpr cairn::ArgumentSpec kNameless[] = {{.key = "nameless",
                                                       .kind = cairn::ArgumentKind::Option,
                                                       .nameSpec = std::span<const cairn::NameRequest>{}}};
  static constexpr cairn::CommandSpec kRoot = {.typeName = "Root", .arguments = kNameless};
  EXPECT_EQ(callbackWords(testing_support::nodeAt({&kRoot}), 0), "<---completion -- ---");
}

// Each word is written as `appendWord` writes it; the root's name is left out.
TEST(CallbackWords, AreWordsOfTheShellsCode) {
  static constexpr cairn::NameRequest kQuoteName[] = {cairn::NameRequest::customLong("it's")};
  static constexpr cairn::ArgumentSpec kOption[] = {{.key = "option", .nameSpec = kQuoteName}};
  static constexpr cairn::CommandSpec kLeaf = {
      .typeName = "Leaf", .commandName = "c'd", .arguments = kOption};
  static constexpr const cairn::CommandSpec* kMiddleChildren[] = {&kLeaf};
  static constexpr cairn::CommandSpec kMiddle = {
      .typeName = "Middle", .commandName = "a b", .subcommands = kMiddleChildren};
  static constexpr const cairn::CommandSpec* kRootChildren[] = {&kMiddle};
  static constexpr cairn::CommandSpec kRoot = {
      .typeName = "Root", .commandName = "root's", .subcommands = kRootChildren};
  const cairn::CommandNode& command = testing_support::nodeAt({&kRoot, &kMiddle, &kLeaf});
  EXPECT_EQ(callbackWords(command, 0), "<---completion 'a b' 'c'\\''d' -- '--it'\\''s'");
  EXPECT_EQ(callbackWords(command, 0, QuoteStyle::Fish), "<---completion 'a b' 'c\\'d' -- '--it\\'s'");
  // The word 'c'\''d' gets its four quotes escaped once more for the outer pair, while
  // "---completion" and "--" need no change.
  EXPECT_EQ(callbackWords(command, 0, QuoteStyle::Posix, 1),
            "<---completion '\\''a b'\\'' '\\''c'\\''\\'\\'''\\''d'\\'' -- '\\''--it'\\''\\'\\'''\\''s'\\''");
}

std::vector<std::string> names(const cairn::ListedChildren& children) {
  std::vector<std::string> out;
  for (const cairn::CommandNode& child : children)
    out.push_back(child.name);
  return out;
}

// Passing true to `listedArguments` drops hidden and private arguments, but `positionalCount`
// still counts `extra`. That keeps it in step with the numbering in the callback words, where
// `files` is positional@2.
TEST(ScriptSubcommands, AreTheDisplayedChildrenAndHelpBelowTheRoot) {
  const cairn::CommandNode& rich = script_fixtures::describedTree(script_fixtures::kRich);
  EXPECT_EQ(names(scriptSubcommands(rich)), (std::vector<std::string>{"build", "remote", "help"}));

  const cairn::CommandNode& build = *rich.children()[0];
  EXPECT_EQ(names(scriptSubcommands(build)), std::vector<std::string>{});
  std::vector<std::string> arguments;
  for (const cairn::ListedArgument& argument : build.listedArguments(true))
    argument.appendValueName(arguments.emplace_back());
  EXPECT_EQ(arguments, (std::vector<std::string>{"word", "fetched", "legacy", "target", "files", "help"}));
  EXPECT_EQ(positionalCount(build), 3u);

  // Children left out at both ends, then every child left out.
  static constexpr cairn::CommandSpec kHidden = {.typeName = "Hidden", .shouldDisplay = false};
  static constexpr cairn::CommandSpec kShown = {.typeName = "Shown"};
  // The same hidden command stands at both ends, so the range has to skip before its first element
  // and must not stop on the trailing one.
  static constexpr const cairn::CommandSpec* kEdgeChildren[] = {&kHidden, &kShown, &kHidden};
  static constexpr const cairn::CommandSpec* kHiddenChildren[] = {&kHidden};
  static constexpr cairn::CommandSpec kEdges = {.typeName = "Edges", .subcommands = kEdgeChildren};
  static constexpr cairn::CommandSpec kAllHidden = {.typeName = "AllHidden", .subcommands = kHiddenChildren};
  static constexpr const cairn::CommandSpec* kRootChildren[] = {&kEdges, &kAllHidden};
  static constexpr cairn::CommandSpec kRoot = {.typeName = "Root", .subcommands = kRootChildren};
  EXPECT_EQ(names(scriptSubcommands(testing_support::nodeAt({&kRoot, &kEdges}))),
            std::vector<std::string>{"shown"});
  // `empty` has to answer for the filtered range, since the underlying child list does hold a
  // command.
  EXPECT_TRUE(scriptSubcommands(testing_support::nodeAt({&kRoot, &kAllHidden})).empty());
}

} // namespace
