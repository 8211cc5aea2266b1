// Failure messages, help lines, suggestions and usage blocks, for every kind of parse failure.
#include "cli/exit/error_text.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cli/model/naming.hpp"
#include "tests/support/helper_shaped_tree.hpp"
#include "tests/support/tree_nodes.hpp"

namespace {

using cairn::ArgumentKind;
using cairn::ArgumentName;
using cairn::NameRequest;
using cairn::ParseError;
using cairn::TokenIndex;

// Checks the words a parse failure is turned into: the message, the help line, the suggested name
// and the usage block. The failures are built by hand, without parsing a command line, and are
// mostly read against the arguments of one small command. Messages and help lines go through
// `appended`, which turns the appending functions' results into optional texts. The later tests
// call `editDistance`, `suggestedName` and `appendUsageBlock` directly, with declarations of their
// own placed just before them.
constexpr NameRequest kCountNames[] = {NameRequest::shortName(), NameRequest::longName()};
// This name and the next belong to two declarations with the same key, `target`. A missing value
// for that key can then be met by either, and the message has to list both.
constexpr NameRequest kToNames[] = {NameRequest::customLong("to")};
constexpr NameRequest kIntoNames[] = {NameRequest::customLong("into")};

// One command with arguments of every shape the messages look at.
constexpr cairn::ArgumentSpec kToolArguments[] = {
    {.key = "file", .kind = ArgumentKind::Positional, .abstract = "The input file."},
    {.key = "count", .kind = ArgumentKind::Option, .nameSpec = kCountNames, .abstract = "How many."},
    {.key = "level", .kind = ArgumentKind::Option},
    {.key = "target", .kind = ArgumentKind::Option, .nameSpec = kToNames, .abstract = "Where to."},
    {.key = "target", .kind = ArgumentKind::Option, .nameSpec = kIntoNames, .abstract = "Where into."},
    {.key = "secret",
     .kind = ArgumentKind::Option,
     .abstract = "Hidden.",
     .visibility = cairn::Visibility::Hidden},
    {.key = "verbose", .kind = ArgumentKind::Flag, .abstract = "Talk more."},
};
constexpr cairn::CommandSpec kTool = {.typeName = "Tool", .arguments = kToolArguments};

// The list is passed on by reference, so the node behind it must live as long as the caller uses
// the result. The hidden `secret` is not in it, which lets the tests name an argument that is
// declared but not listed.
const cairn::ArgumentNodes& toolArguments() {
  return cairn::argumentList(testing_support::nodeAt({&kTool}));
}

// The declarations of `arguments`, in order.
std::vector<const cairn::ArgumentSpec*> declarations(const cairn::ArgumentNodes& arguments) {
  // Pointers to the declarations are collected, so comparing two results checks identity and
  // order, not just equal contents.
  std::vector<const cairn::ArgumentSpec*> specs;
  for (const cairn::ArgumentNode* argument : arguments)
    specs.push_back(argument->declaration);
  return specs;
}

// What the appending functions give for `error`: the text they append, or none when they append none.
template <typename Append>
std::optional<std::string> appended(Append append, const ParseError& error,
                                    const cairn::ArgumentNodes& arguments) {
  // The text starts out filled, so that appending can be told from replacing, and declining from
  // appending an empty text.
  std::string text = "before ";
  if (!append(text, error, arguments)) {
    // A function that returns false must leave the text as it was; a half-written message would
    // show here.
    EXPECT_EQ(text, "before ");
    return std::nullopt;
  }
  // Drops the seven characters of "before ". A function that replaced the text would lose the
  // start of its own words here and miss the expected result.
  return text.substr(7);
}
// None means that the error has no message at all, as with the requests for help, a script or the
// version, which travel as parse errors too.
std::optional<std::string> message(const ParseError& error, const cairn::ArgumentNodes& arguments) {
  return appended(cairn::appendParseErrorMessage, error, arguments);
}
// None means that no line explains an argument, either because the kind of failure has none or
// because the name or key is not in the list.
std::optional<std::string> helpLine(const ParseError& error, const cairn::ArgumentNodes& arguments) {
  return appended(cairn::appendParseErrorHelpLine, error, arguments);
}

// An origin of one whole input. Where an error carries its inputs, the index selects the word
// shown: in the row of exclusive values, `at(0)` stands for `--verbose`.
cairn::ArgumentOrigin at(std::size_t input) {
  return cairn::ArgumentOrigin::at({TokenIndex::whole(input)});
}

TEST(ArgumentList, HoldsTheDefaultVisibilityArgumentsOfTheLastCommand) {
  // The expected list is filtered by key, not by visibility, so a further hidden argument in
  // `kToolArguments` would have to be left out here as well.
  std::vector<const cairn::ArgumentSpec*> expected;
  for (const cairn::ArgumentSpec& argument : kToolArguments)
    if (argument.key != "secret") expected.push_back(&argument);
  EXPECT_EQ(declarations(cairn::argumentList(testing_support::nodeAt({&kTool}))), expected);
  // Only the last command of the path counts: the helper's root has no arguments to list, while
  // its `help` subcommand below gives its own.
  EXPECT_EQ(declarations(cairn::argumentList(testing_support::nodeAt({&helper_shape::kHelper}))),
            std::vector<const cairn::ArgumentSpec*>{});
  EXPECT_EQ(declarations(cairn::argumentList(
                testing_support::nodeAt({&helper_shape::kHelper, &cairn::kHelpSubcommand}))),
            std::vector<const cairn::ArgumentSpec*>{&cairn::kHelpSubcommand.arguments[0]});
}

// Unknown options are compared with the listed names: `--levl` is one edit from `--level` and
// gains a suggestion, while `--bogus` is more than three edits from every long name and gains
// none.
TEST(ParseErrorMessage, EveryKindWithItsHelpLine) {
  struct Row {
    std::string name;
    ParseError error;
    // One extra value is named alone; several are counted and each is quoted, empty ones included,
    // so `a`, an empty value and `c d` give a count of 3. No extra values at all give no message.
    std::optional<std::string> message;
    // After a missing option value the line repeats the name as written, `--count` or `-c`. After
    // a missing argument it uses the first declared name, so the message says `--count <count>`
    // but the line `-c <count>`. An empty abstract still leaves the two separating spaces at the
    // end.
    std::optional<std::string> helpLine;
  };
  // For exclusive values the later origin is named first. `letterOf(2, 1)` points into input 2,
  // `-xq`, at letter 1 counted from zero after the dash, which is `q`, so the message begins with
  // '-q'. For the shared key `target` the message lists `--to` and `--into`, but the help line
  // explains only the first.
  const std::vector<Row> rows = {
      {"unknown option", ParseError::unknownOption(TokenIndex::whole(0), ArgumentName::longName("bogus")),
       "Unknown option '--bogus'", std::nullopt},
      {"unknown option near a name",
       ParseError::unknownOption(TokenIndex::whole(0), ArgumentName::longName("levl")),
       "Unknown option '--levl'. Did you mean '--level'?", std::nullopt},
      {"missing value, long name", ParseError::missingValueForOption(at(0), ArgumentName::longName("count")),
       "Missing value for '--count <count>'", "--count <count>  How many."},
      {"missing value, the name as written",
       ParseError::missingValueForOption(at(0), ArgumentName::shortName("c")),
       "Missing value for '-c <count>'", "-c <count>  How many."},
      {"missing value, empty abstract",
       ParseError::missingValueForOption(at(0), ArgumentName::longName("level")),
       "Missing value for '--level <level>'", "--level <level>  "},
      {"missing value, name outside the list",
       ParseError::missingValueForOption(at(0), ArgumentName::longName("secret")),
       "Missing value for '--secret'", std::nullopt},
      {"missing value in a group",
       ParseError::missingValueOrUnknownCompositeOption(at(0), ArgumentName::shortName("c"),
                                                        ArgumentName::longWithSingleDash("vc")),
       "Missing value for '-c <count>' or unknown option '-vc'", std::nullopt},
      {"one extra value", ParseError::unexpectedExtraValues({{1, "a"}}), "Unexpected argument 'a'",
       std::nullopt},
      {"extra values", ParseError::unexpectedExtraValues({{1, "a"}, {2, ""}, {3, "c d"}}),
       "3 unexpected arguments: 'a', '', 'c d'", std::nullopt},
      {"extra values, empty ones first", ParseError::unexpectedExtraValues({{1, ""}, {2, ""}}),
       "2 unexpected arguments: '', ''", std::nullopt},
      {"extra values, an empty one before a word", ParseError::unexpectedExtraValues({{1, ""}, {2, "a"}}),
       "2 unexpected arguments: '', 'a'", std::nullopt},
      {"no extra values", ParseError::unexpectedExtraValues({}), std::nullopt, std::nullopt},
      {"no value, an option whose first name is short", ParseError::noValue("count"),
       "Missing expected argument '--count <count>'", "-c <count>  How many."},
      {"no value, positional", ParseError::noValue("file"), "Missing expected argument '<file>'",
       "<file>  The input file."},
      {"no value, several arguments with the key", ParseError::noValue("target"),
       "Missing one of: '--to <to>', '--into <into>'", "--to <to>  Where to."},
      {"no value, key outside the list", ParseError::noValue("secretKey"),
       "Missing expected argument 'secret-key'", std::nullopt},
      {"value for a flag",
       ParseError::unexpectedValueForOption(TokenIndex::whole(0), ArgumentName::longName("verbose"), "yes"),
       "The option '--verbose' does not take any value, but 'yes' was specified.", std::nullopt},
      {"invalid option", ParseError::invalidOption("---x"), "Invalid option: ---x", std::nullopt},
      {"non-alphanumeric short option", ParseError{cairn::parse_error::NonAlphanumericShortOption{"?"}},
       "Invalid option: -? (a short option name must be a letter or a digit)", std::nullopt},
      {"exclusive values",
       ParseError{cairn::parse_error::DuplicateExclusiveValues{
           at(0), cairn::ArgumentOrigin::at({TokenIndex::letterOf(2, 1)}), {"--verbose", "x", "-xq"}}},
       "'-q' cannot be used together with '--verbose'", std::nullopt},
      {"unparsable named value",
       ParseError::unableToParseValue(at(1), ArgumentName::longName("count"), "ten", "count", "not a number"),
       "The value 'ten' is invalid for '--count <count>': not a number", std::nullopt},
      {"unparsable positional value, no reason",
       ParseError::unableToParseValue(at(0), std::nullopt, "x", "file", {}),
       "The value 'x' is invalid for '<file>'", std::nullopt},
      {"validation rejected", ParseError::validationRejected("The file 'a/b' must not contain '/'."),
       "The file 'a/b' must not contain '/'.", std::nullopt},
      {"no arguments shows the inner failure", ParseError::noArguments(ParseError::noValue("count")),
       "Missing expected argument '--count <count>'", "-c <count>  How many."},
      {"no arguments around nothing", ParseError{cairn::parse_error::NoArguments{}}, std::nullopt,
       std::nullopt},
      {"unsupported shell", ParseError::unsupportedShell("tcsh"),
       "Can't generate completion scripts for 'tcsh'.\n"
       "Please use --generate-completion-script=<shell> with one of:\n"
       "    zsh bash fish",
       std::nullopt},
      {"undetected shell", ParseError::unsupportedShell(std::nullopt),
       "Can't autodetect a supported shell.\n"
       "Please use --generate-completion-script=<shell> with one of:\n"
       "    zsh bash fish",
       std::nullopt},
      {"invalid state", ParseError::invalidState(),
       "Internal error. Invalid state while parsing command-line arguments.", std::nullopt},
      {"missing subcommand", ParseError{cairn::parse_error::MissingSubcommand{}},
       "Missing expected subcommand", std::nullopt},
      {"not implemented", ParseError{cairn::parse_error::NotImplemented{}}, "This command is not implemented",
       std::nullopt},
      {"help request", ParseError::helpRequested(cairn::Visibility::Default), std::nullopt, std::nullopt},
      {"script request", ParseError::completionScriptRequested("bash"), std::nullopt, std::nullopt},
      {"callback answer", ParseError::completionScriptCustomResponse("x"), std::nullopt, std::nullopt},
      {"dump request", ParseError::dumpHelpRequested(), std::nullopt, std::nullopt},
      {"version request", ParseError::versionRequested(), std::nullopt, std::nullopt},
  };
  // A name or key outside this list still gets a message, only a plainer one: `--secret` appears
  // without a value placeholder, and the key `secretKey` as `secret-key`.
  const cairn::ArgumentNodes& arguments = toolArguments();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Optional texts are compared, so a missing message and an empty one count as different.
    EXPECT_EQ(message(row.error, arguments), row.message);
    EXPECT_EQ(helpLine(row.error, arguments), row.helpLine);
  }
}

// The list of values is neither shortened nor folded together, however long it grows, and empty
// values at the front are not dropped.
TEST(ParseErrorMessage, ListsEveryOneOfManyEmptyExtraValues) {
  constexpr std::size_t kCount = 10000;
  std::vector<cairn::parse_error::ExtraValue> values;
  std::string listed;
  for (std::size_t i = 0; i < kCount; ++i) {
    values.push_back({i + 1, ""});
    // The separator goes before each value but the first, so three values would read '', '', ''.
    listed += i == 0 ? "''" : ", ''";
  }
  // The number is taken from `kCount`, since `values` is moved away in this same statement. The
  // argument list can be empty because this message needs no declaration.
  EXPECT_EQ(message(ParseError::unexpectedExtraValues(std::move(values)), {}),
            std::to_string(kCount) + " unexpected arguments: " + listed);
}

// Insertions, deletions and replacements cost one each: `kitten` becomes `sitting` by two
// replacements and one insertion. Swapping two neighbours has no price of its own, so `--ab` and
// `--ba` are 2 apart. The last row needs two replaced clusters; counted in bytes it would be 4.
TEST(EditDistance, CountsGraphemeClusters) {
  struct Row {
    std::string a, b;
    std::size_t distance;
  };
  const std::vector<Row> rows = {
      {"", "", 0},
      {"", "abc", 3},
      {"kitten", "sitting", 3},
      {"--ab", "--ba", 2},
      {"--service-identifer", "--service-identifier", 1},
      {"e\u0301", "", 1},                 // one cluster of three bytes
      {"--cafe\u0301", "--caf\u00e9", 1}, // different clusters that look alike
      {"--\u00e9t\u00e9", "--ete", 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.a + " / " + row.b);
    EXPECT_EQ(cairn::editDistance(row.a, row.b), row.distance);
    // The distance must not depend on the order of the texts, as an insertion one way is a
    // deletion the other way.
    EXPECT_EQ(cairn::editDistance(row.b, row.a), row.distance);
  }
}

constexpr NameRequest kVerboseNames[] = {NameRequest::shortName(), NameRequest::longName()};
// Both names are one edit from `colou`, which makes a tie within one argument. From `colr`,
// `color` is one edit away and `colour` two.
constexpr NameRequest kColourNames[] = {NameRequest::customLong("colour"), NameRequest::customLong("color")};
// The second argument makes this a long name with a single dash, spelled `-assist`.
constexpr NameRequest kHelpLikeNames[] = {NameRequest::customLong("assist", true)};
// `cat` and `car` are each one edit from `cab`, so only their order can decide between them.
constexpr cairn::ArgumentSpec kCat[] = {{.key = "cat", .kind = ArgumentKind::Flag}};
constexpr cairn::ArgumentSpec kCar[] = {{.key = "car", .kind = ArgumentKind::Flag}};
// Without a name specification the key gives the name, here `--service-identifier`.
constexpr cairn::ArgumentSpec kService[] = {{.key = "serviceIdentifier"}};
constexpr cairn::ArgumentSpec kVerbose[] = {
    {.key = "verbose", .kind = ArgumentKind::Flag, .nameSpec = kVerboseNames}};
constexpr cairn::ArgumentSpec kColour[] = {
    {.key = "colour", .kind = ArgumentKind::Option, .nameSpec = kColourNames}};
constexpr cairn::ArgumentSpec kAssist[] = {
    {.key = "assist", .kind = ArgumentKind::Flag, .nameSpec = kHelpLikeNames}};
constexpr cairn::ArgumentSpec kFile[] = {{.key = "file", .kind = ArgumentKind::Positional}};

// The limit of three is inclusive: `service-identif` lacks the three letters `ier` and still gets
// a suggestion, while `service-identi` lacks the four of `fier` and gets none. For the unknown
// `--v` the short name `-v` would be very close, yet it is passed over, and `--verbose` is too
// far.
TEST(SuggestedName, NearestLongNameWithinThree) {
  struct Row {
    std::string name;
    ArgumentName unknown;
    // Each entry is an array of one element, given as a pointer to it. The order here becomes the
    // order of declaration, which settles ties.
    std::vector<const cairn::ArgumentSpec*> arguments;
    std::optional<std::string> suggestion;
  };
  const std::vector<Row> rows = {
      {"distance 1", ArgumentName::longName("service-identifer"), {kService}, "--service-identifier"},
      {"distance 3 passes", ArgumentName::longName("service-identif"), {kService}, "--service-identifier"},
      {"distance 4 does not", ArgumentName::longName("service-identi"), {kService}, std::nullopt},
      {"tie: the earlier argument", ArgumentName::longName("cab"), {kCat, kCar}, "--cat"},
      {"tie, other order", ArgumentName::longName("cab"), {kCar, kCat}, "--car"},
      {"nearer wins over earlier", ArgumentName::longName("colr"), {kCat, kColour}, "--color"},
      {"tie within one argument: its earlier name", ArgumentName::longName("colou"), {kColour}, "--colour"},
      {"short unknown name gets none", ArgumentName::shortName("x"), {kVerbose}, std::nullopt},
      {"short candidates are skipped", ArgumentName::longName("v"), {kVerbose}, std::nullopt},
      {"single-dash unknown name", ArgumentName::longWithSingleDash("verbos"), {kVerbose}, "--verbose"},
      {"single-dash candidate", ArgumentName::longName("assist"), {kAssist}, "-assist"},
      {"positional arguments have no names", ArgumentName::longName("file"), {kFile}, std::nullopt},
      {"no arguments", ArgumentName::longName("help"), {}, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The declarations are copied side by side, as a command takes its arguments as one contiguous
    // sequence. `declared`, `command` and `node` are built in this order so that each outlives
    // what is made from it.
    std::vector<cairn::ArgumentSpec> declared;
    for (const cairn::ArgumentSpec* argument : row.arguments)
      declared.push_back(*argument);
    const cairn::CommandSpec command{.typeName = "Suggesting", .arguments = declared};
    const cairn::CommandNode node(command, nullptr);
    std::optional<ArgumentName> suggestion =
        cairn::suggestedName(row.unknown, node.visible(cairn::Visibility::Private));
    // The spelled form is compared, dashes included, so a suggestion of `--assist` in place of
    // `-assist` would fail.
    EXPECT_EQ(suggestion ? std::optional<std::string>(cairn::spelledName(*suggestion)) : std::nullopt,
              row.suggestion);
  }
}

constexpr NameRequest kQuestionMark[] = {NameRequest::customShort("?")};
// The short name comes first, yet the hint uses `--assist`: a long name is preferred wherever it
// stands.
constexpr NameRequest kAssistNames[] = {NameRequest::customShort("?"), NameRequest::customLong("assist")};
// With no help names there is nothing a hint could point to, so the hint is left out.
constexpr std::span<const NameRequest> kNoHelpNames{};
constexpr cairn::CommandSpec kLeaf = {.typeName = "Leaf"};
constexpr const cairn::CommandSpec* kLeafOnly[] = {&kLeaf};
// Lines after the first are indented by seven spaces, the width of "Usage: ", to stand below it.
// The blank line stays empty, without the indent.
constexpr cairn::CommandSpec kTwoLineUsage = {.typeName = "Run", .usage = "run <a>\nrun <b>\n\nrun <c>"};
// An empty usage is not the same as none: it removes the usage line and leaves the hint, whereas a
// command that gives no usage gets a generated one.
constexpr cairn::CommandSpec kEmptyUsage = {.typeName = "Quiet", .usage = ""};
// With neither a usage nor a help name, the whole block is empty.
constexpr cairn::CommandSpec kNothing = {.typeName = "Nothing", .usage = "", .helpNames = kNoHelpNames};
// Only a short name is offered here, so the hint falls back to `-?`.
constexpr cairn::CommandSpec kShortHelp = {.typeName = "Short", .helpNames = kQuestionMark};
constexpr cairn::CommandSpec kAssisted = {.typeName = "Assisted", .helpNames = kAssistNames};
// The parent tool goes in front of the command path in the usage, giving `git flow leaf`.
constexpr cairn::CommandSpec kNested = {
    .typeName = "Flow", .subcommands = kLeafOnly, .parentToolName = "git"};

// The hint starts on a new line only when a usage stands before it, and the block ends without a
// line break. The `help` subcommand gets a usage but no hint.
TEST(UsageBlock, UsageAndTheHintToTheHelpName) {
  using testing_support::nodeAt;
  struct Row {
    // A reference, not a copy, so the nodes that `nodeAt` returns must outlive the table.
    const cairn::CommandNode& command;
    std::string block;
  };
  const std::vector<Row> rows = {
      {nodeAt({&helper_shape::kHelper}), "Usage: helper <subcommand>\n"
                                         "  See 'helper --help' for more information."},
      {nodeAt({&helper_shape::kHelper, &helper_shape::kReload}),
       "Usage: helper reload-launch-agent --service-identifier <service-identifier>\n"
       "  See 'helper reload-launch-agent --help' for more information."},
      {nodeAt({&helper_shape::kHelper, &cairn::kHelpSubcommand}), "Usage: helper help [<subcommands> ...]"},
      {nodeAt({&kTwoLineUsage}), "Usage: run <a>\n"
                                 "       run <b>\n"
                                 "\n"
                                 "       run <c>\n"
                                 "  See 'run --help' for more information."},
      {nodeAt({&kEmptyUsage}), "  See 'quiet --help' for more information."},
      {nodeAt({&kNothing}), ""},
      {nodeAt({&kShortHelp}), "Usage: short\n  See 'short -?' for more information."},
      {nodeAt({&kAssisted}), "Usage: assisted\n  See 'assisted --assist' for more information."},
      // The hint names the commands alone, without the parent tool.
      {nodeAt({&kNested, &kLeaf}), "Usage: git flow leaf\n  See 'flow leaf --help' for more information."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.block);
    // The block is put straight after the existing text with no separator, so the caller supplies
    // any line break. For the empty block the text must stay exactly "before".
    std::string block = "before";
    cairn::appendUsageBlock(block, row.command);
    EXPECT_EQ(block, "before" + row.block);
  }
}

} // namespace
