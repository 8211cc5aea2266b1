// Names derived from declarations: hyphenation, argument names, value names, synopses, help names,
// name equality and visibility.
#include "cli/model/naming.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace cairn {
namespace {

// Checks the rules that turn declarations into the names and synopses a user sees. They build on
// each other: hyphenation shapes names taken from a key or type, requests yield an argument's
// names, the preferred name supplies the value name, and the synopsis joins them. Tables drive
// most tests, with names compared in spelled form through this helper, which keeps their order.
// Visibility and the matching of written names are checked separately at the end.
std::vector<std::string> spelled(const std::vector<ArgumentName>& names) {
  std::vector<std::string> out;
  for (const ArgumentName& name : names)
    out.push_back(spelledName(name));
  return out;
}

TEST(Hyphenated, SplitsCamelCaseWords) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // A capital starts a new word after a lower-case letter or a digit, and also at the end of a run
  // of capitals when a lower-case letter follows. In "myURLProperty" the breaks fall before U and
  // before P, giving "my-url-property". "ABC" has no lower-case letter to close the run and stays
  // one word, while "ABc" becomes "a-bc". A hyphen already there is not doubled.
  const Case cases[] = {
      {"", ""},
      {"a", "a"},
      {"A", "a"},
      {"ReloadLaunchAgent", "reload-launch-agent"},
      {"serviceIdentifier", "service-identifier"},
      {"myURLProperty", "my-url-property"},
      {"XMLParser", "xml-parser"},
      {"version2Name", "version2-name"},
      {"already-Split", "already-split"},
      {"-Leading", "-leading"},
      {"ABC", "abc"},
      {"ABc", "a-bc"},
      {"aB", "a-b"},
      {"HTTPServer2Go", "http-server2-go"},
      {"snake_caseName", "snake_case-name"},
      {"\u00c9t\u00e9X", "\u00e9t\u00e9-x"},                 // ÉtéX
      {"caf\u00e9\u00c9t\u00e9", "caf\u00e9-\u00e9t\u00e9"}, // caféÉté
      {"E\u0301teX", "e\u0301te-x"},                         // decomposed É
      {"\u00dcBERName", "\u00fcber-name"},                   // ÜBERName
      {"\xff"
       "Name",
       "\xff"
       "-name"}, // an invalid byte is kept as is
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hyphenated(c.text), c.expected) << c.text;
    // A command without a declared name answers to its hyphenated type name, and to nothing
    // longer, shorter or cased otherwise.
    const CommandSpec command{.typeName = c.text};
    EXPECT_TRUE(hasCommandName(command, c.expected)) << c.text;
    EXPECT_FALSE(hasCommandName(command, c.expected + "x")) << c.text;
    // An empty name has no first or last character to drop: substr(1) would throw on it, and
    // size() - 1 would wrap around.
    if (!c.expected.empty()) {
      // Drops one byte, which can cut a multi-byte character in half; the rest must still not
      // match. For "a" the rest is empty, and an empty name must not match either.
      EXPECT_FALSE(hasCommandName(command, std::string_view(c.expected).substr(1))) << c.text;
      EXPECT_FALSE(hasCommandName(command, std::string_view(c.expected).substr(0, c.expected.size() - 1)))
          << c.text;
    }
    // The type name as written must be refused, but only where hyphenation changed it. For "a"
    // both are the same text and it does match.
    if (c.text != c.expected) {
      EXPECT_FALSE(hasCommandName(command, c.text)) << c.text;
    }
  }
}

// The module is joined with a dot and the type name keeps its case; without a module there is no
// leading dot.
TEST(QualifiedName, PutsTheModuleBeforeTheTypeName) {
  static constexpr CommandSpec derived{.typeName = "ReloadLaunchAgent", .moduleName = "Helper"};
  static constexpr CommandSpec bare{.typeName = "Tool"};
  EXPECT_EQ(qualifiedName(derived), "Helper.ReloadLaunchAgent");
  EXPECT_EQ(qualifiedName(bare), "Tool");
}

TEST(ArgumentNames, FollowRequestsInOrderWithoutDuplicates) {
  struct Case {
    std::vector<NameRequest> requests;
    std::string key;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {{NameRequest::longName()}, "serviceIdentifier", {"--service-identifier"}},
      {{NameRequest::shortName()}, "verbose", {"-v"}},
      {{NameRequest::shortName(), NameRequest::longName()}, "help", {"-h", "--help"}},
      {{NameRequest::longName(), NameRequest::shortName()}, "help", {"--help", "-h"}},
      {{NameRequest::customLong("help", true)}, "x", {"-help"}},
      {{NameRequest::customLong("out-file")}, "x", {"--out-file"}},
      {{NameRequest::customShort("?")}, "x", {"-?"}},
      {{NameRequest::longName(), NameRequest::shortName(), NameRequest::longName(),
        NameRequest::customLong("a"), NameRequest::customLong("a", true), NameRequest::customLong("a")},
       "key",
       {"--key", "-k", "--a", "-a"}},
      {{NameRequest::shortName()}, "", {}}, // no character to form a short name
      {{NameRequest::shortName()}, "\u00e9t\u00e9", {"-\u00e9"}},
      {{NameRequest::shortName()}, "e\u0301x", {"-e\u0301"}}, // the first whole character
      {{}, "x", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(spelled(namesFromRequests(c.requests, c.key)), c.expected);
  }
  // Compares ArgumentName values built with the same second argument, where the table above
  // compares spelled text only.
  const std::vector<NameRequest> joined = {NameRequest::customShort("x", true)};
  EXPECT_EQ(namesFromRequests(joined, "k"), std::vector{ArgumentName::shortName("x", true)});
}

constexpr NameRequest kShortAndLong[] = {NameRequest::shortName(), NameRequest::longName()};
constexpr NameRequest kShortOnly[] = {NameRequest::shortName()};
constexpr NameRequest kSingleDash[] = {NameRequest::shortName(), NameRequest::customLong("all", true)};
// A declared but empty list, which is not the same as leaving nameSpec unset: it gives no names,
// while an unset one gives the long name made from the key.
constexpr std::span<const NameRequest> kNoNames{};

// A positional has no names even though it has a key. The option without a nameSpec gets
// "--output-file" from its key.
TEST(ArgumentNames, DependOnKindAndDeclaredNameList) {
  static constexpr ArgumentSpec positional{.key = "file", .kind = ArgumentKind::Positional};
  static constexpr ArgumentSpec option{.key = "outputFile", .kind = ArgumentKind::Option};
  static constexpr ArgumentSpec flag{.key = "verbose", .kind = ArgumentKind::Flag, .nameSpec = kShortAndLong};
  static constexpr ArgumentSpec unnamed{.key = "x", .kind = ArgumentKind::Option, .nameSpec = kNoNames};
  EXPECT_EQ(spelled(argumentNames(positional)), std::vector<std::string>{});
  EXPECT_EQ(spelled(argumentNames(option)), std::vector<std::string>{"--output-file"});
  EXPECT_EQ(spelled(argumentNames(flag)), (std::vector<std::string>{"-v", "--verbose"}));
  EXPECT_EQ(spelled(argumentNames(unnamed)), std::vector<std::string>{});
}

TEST(PreferredName, IsFirstNameThatIsNotShort) {
  const ArgumentName a = ArgumentName::shortName("a");
  const ArgumentName b = ArgumentName::shortName("b");
  const ArgumentName all = ArgumentName::longWithSingleDash("all");
  const ArgumentName every = ArgumentName::longName("every");
  struct Case {
    std::vector<ArgumentName> names;
    std::optional<ArgumentName> expected;
  };
  // A long name with a single dash counts as not short, so it beats a later one with two dashes.
  // If there are only short names, the first is used, and order decides among several long ones.
  const Case cases[] = {
      {{}, std::nullopt}, {{a, b}, a}, {{a, every}, every}, {{a, all, every}, all}, {{every, all}, every},
  };
  for (const Case& c : cases) {
    const ArgumentName* found = preferredName(c.names);
    // The result is a pointer and is null for an empty list, so it is turned into an optional
    // before comparing.
    EXPECT_EQ(found ? std::optional(*found) : std::nullopt, c.expected);
  }
}

TEST(ValueName, IsDeclaredElsePreferredNameElseKey) {
  struct Case {
    ArgumentSpec argument;
    std::string expected;
  };
  // An empty declared value name counts as none. After that comes the preferred name without its
  // dashes: "c" for a short name alone, "all" when a longer one follows the short. Without names
  // the hyphenated key is used, and "value" if the key is empty as well.
  const Case cases[] = {
      {{.key = "serviceIdentifier", .kind = ArgumentKind::Option}, "service-identifier"},
      {{.key = "x", .kind = ArgumentKind::Option, .valueName = "path"}, "path"},
      {{.key = "outputFile", .kind = ArgumentKind::Option, .valueName = ""}, "output-file"},
      {{.key = "count", .kind = ArgumentKind::Option, .nameSpec = kShortOnly}, "c"},
      {{.key = "everything", .kind = ArgumentKind::Flag, .nameSpec = kSingleDash}, "all"},
      {{.key = "thing", .kind = ArgumentKind::Option, .nameSpec = kNoNames}, "thing"},
      {{.key = "inputFile", .kind = ArgumentKind::Positional}, "input-file"},
      {{.key = "", .kind = ArgumentKind::Positional}, "value"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(valueName(c.argument), c.expected) << c.argument.key;
}

TEST(ArgumentSynopsis, ShowsNameValueRepetitionAndOptionality) {
  struct Case {
    ArgumentSpec argument;
    // When true, the brackets go even for an argument that may be left out, so "[-all]" becomes
    // "-all".
    bool forceRequired;
    std::string expected;
  };
  // Rows that give no kind come out as options with a value. The repetition dots stand inside the
  // brackets, but the "--" terminator stands outside them.
  const Case cases[] = {
      {{.key = "serviceIdentifier"}, false, "--service-identifier <service-identifier>"},
      {{.key = "name", .isOptional = true}, false, "[--name <name>]"},
      {{.key = "name", .isOptional = true}, true, "--name <name>"},
      {{.key = "include", .isRepeating = true}, false, "--include <include> ..."},
      {{.key = "verbose", .kind = ArgumentKind::Flag, .isOptional = true}, false, "[--verbose]"},
      {{.key = "verbose", .kind = ArgumentKind::Flag, .nameSpec = kShortOnly, .isOptional = true},
       false,
       "[-v]"},
      // A flag may be left out whether it declares so or not.
      {{.key = "everything", .kind = ArgumentKind::Flag, .nameSpec = kSingleDash}, false, "[-all]"},
      {{.key = "everything", .kind = ArgumentKind::Flag, .nameSpec = kSingleDash}, true, "-all"},
      // So may an argument with a default value.
      {{.key = "level", .kind = ArgumentKind::Option, .defaultValue = "1"}, false, "[--level <level>]"},
      {{.key = "file", .kind = ArgumentKind::Positional}, false, "<file>"},
      {{.key = "subcommands", .kind = ArgumentKind::Positional, .isOptional = true, .isRepeating = true},
       false,
       "[<subcommands> ...]"},
      {{.key = "rest",
        .kind = ArgumentKind::Positional,
        .isOptional = true,
        .isRepeating = true,
        .parsingStrategy = ParsingStrategy::PostTerminator},
       false,
       "-- [<rest> ...]"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(argumentSynopsis(c.argument, c.forceRequired), c.expected) << c.argument.key;
}

// The levels run from Default through Hidden to Private, and an argument shows at its own level
// and those after it. A private one is therefore still missing at the Hidden level.
TEST(IsVisibleAt, ShowsAtLeastAsVisibleArguments) {
  static constexpr ArgumentSpec shown{.key = "a"};
  static constexpr ArgumentSpec hidden{.key = "b", .visibility = Visibility::Hidden};
  static constexpr ArgumentSpec secret{.key = "c", .visibility = Visibility::Private};
  EXPECT_TRUE(isVisibleAt(shown, Visibility::Default));
  EXPECT_FALSE(isVisibleAt(hidden, Visibility::Default));
  EXPECT_FALSE(isVisibleAt(secret, Visibility::Default));
  EXPECT_TRUE(isVisibleAt(shown, Visibility::Hidden));
  EXPECT_TRUE(isVisibleAt(hidden, Visibility::Hidden));
  EXPECT_FALSE(isVisibleAt(secret, Visibility::Hidden));
  EXPECT_TRUE(isVisibleAt(secret, Visibility::Private));
}

TEST(NamesMatch, CompareKindAndTextButNotJoining) {
  struct Case {
    ArgumentName declared;
    ArgumentName written;
    bool matches;
  };
  // A short "a" and a single-dash long "a" are both spelled "-a" but do not match, so comparing
  // spelled text would not be enough. Joining says how a value may be attached, and a name
  // declared with it must still match the same name written without it.
  const Case cases[] = {
      {ArgumentName::longName("all"), ArgumentName::longName("all"), true},
      {ArgumentName::longName("all"), ArgumentName::longWithSingleDash("all"), false},
      {ArgumentName::shortName("a"), ArgumentName::longWithSingleDash("a"), false},
      {ArgumentName::shortName("a", true), ArgumentName::shortName("a"), true},
      {ArgumentName::shortName("a"), ArgumentName::shortName("b"), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(namesMatch(c.declared, c.written), c.matches) << spelledName(c.written);
}

} // namespace
} // namespace cairn
