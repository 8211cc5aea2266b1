// Help screens: sections, entries and their layout at a pinned width.
#include "cli/help/help_screen.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "cli/model/tree.hpp"
#include "tests/support/golden.hpp"
#include "tests/support/helper_shaped_tree.hpp"
#include "tests/support/tree_nodes.hpp"

namespace cairn {
namespace {

using testing_support::expectMatchesGolden;

// Builds small command trees from constant specs, turns a root-first path of them into a node with
// nodeAt, renders that node at a given visibility and width, and compares the text with a golden
// file or a literal. The specs refer to one another by address, so children and argument tables
// are declared before the commands that use them. The larger trees go to golden files, while exact
// column limits and empty parts are spelled out in place. The empty list here still counts as a
// declaration: a command given it lists no help flag, whereas one that leaves helpNames unset gets
// -h and --help.
constexpr std::span<const NameRequest> kNoHelp{};

TEST(HelpScreen, OfHelperShapedTreeAtEveryWidth) {
  struct Screen {
    std::string name;
    // A reference member, so the node it is bound to has to stay alive until the loop below has
    // finished.
    const CommandNode& command;
  };
  const Screen screens[] = {
      {"root", testing_support::nodeAt({&helper_shape::kHelper})},
      {"reload-launch-agent", testing_support::nodeAt({&helper_shape::kHelper, &helper_shape::kReload})},
      {"help", testing_support::nodeAt({&helper_shape::kHelper, &kHelpSubcommand})},
  };
  for (const Screen& screen : screens) {
    // Descriptions start at column 26, so 80 and 40 leave room for them, 26 leaves none and 0 is
    // the degenerate end. Three commands at four widths need twelve golden files.
    for (long long width : {80, 40, 26, 0}) {
      const std::string text = helpScreenText(screen.command, Visibility::Default, width);
      // The name and width form the file name, for example help/reload-launch-agent-40.txt, so a
      // new width or screen also needs a new golden file.
      expectMatchesGolden(text, "help/" + screen.name + "-" + std::to_string(width) + ".txt");
      // Nothing of this tree is hidden, so the hidden level shows the same screen.
      EXPECT_EQ(helpScreenText(screen.command, Visibility::Hidden, width), text) << screen.name;
    }
  }
}

// A command with every kind of entry: positional, titled, hidden and private arguments, a
// composite flag, values with and without descriptions, a version, aliases, a default, a hidden
// and grouped subcommands.
constexpr NameRequest kShortAndLong[] = {NameRequest::shortName(), NameRequest::longName()};
// Gives the second "color" argument its own spelling. Both entries share the key and stand next to
// each other, and this one has flagValue false, which makes them the two halves of one switch.
constexpr NameRequest kNoColor[] = {NameRequest::customLong("no-color")};
constexpr std::string_view kModes[] = {"debug", "release"};
// The empty value in the middle exercises a value list in which one item has no text to show.
constexpr std::string_view kFormats[] = {"json", "", "text"};
// The last value has 29 characters, more than the 23 an option label may have and still keep its
// description on the same line.
constexpr std::string_view kLevels[] = {"quiet", "normal", "an-extraordinarily-loud-level"};
constexpr ValueDescription kLevelDescriptions[] = {
    {"quiet", "Print errors only."},
    {"normal", "Print errors, warnings and a summary of what was built and shipped."},
    {"an-extraordinarily-loud-level", "Print everything."},
};
// The order matters to WritesSectionsInOrder. "Network" is used by proxy and again by timeout,
// with other sections between, yet must give one header; proxy stands before trace, as NETWORK
// stands before DEBUGGING. Positionals are likewise split between the first and last entries but
// share ARGUMENTS. Trace is the sole entry of its section and is hidden, so that section needs the
// Hidden level to appear.
constexpr ArgumentSpec kToolArguments[] = {
    {.key = "manifest",
     .kind = ArgumentKind::Positional,
     .abstract = "The manifest to read.",
     .isOptional = true,
     .defaultValue = "Package.toml"},
    {.key = "proxy", .abstract = "The proxy to use.", .sectionTitle = "Network", .isOptional = true},
    {.key = "jobs",
     .nameSpec = kShortAndLong,
     .valueName = "n",
     .abstract = "Parallel jobs.",
     .discussion = "Defaults to the number of processor cores that the machine reports.",
     .isOptional = true,
     .defaultValue = "4"},
    {.key = "trace",
     .kind = ArgumentKind::Flag,
     .abstract = "Trace every step.",
     .visibility = Visibility::Hidden,
     .sectionTitle = "Debugging",
     .isOptional = true},
    {.key = "mode",
     .abstract = "The build mode.",
     .isOptional = true,
     .defaultValue = "debug",
     .allValues = kModes},
    {.key = "format", .abstract = "", .isOptional = true, .allValues = kFormats},
    {.key = "color", .kind = ArgumentKind::Flag, .abstract = "", .isOptional = true},
    {.key = "color",
     .kind = ArgumentKind::Flag,
     .nameSpec = kNoColor,
     .abstract = "Colour the output.",
     .isOptional = true,
     .flagValue = false},
    {.key = "level",
     .abstract = "How much to print.",
     .discussion = "Pick one of these:",
     .isOptional = true,
     .allValues = kLevels,
     .allValueDescriptions = kLevelDescriptions},
    {.key = "timeout",
     .abstract = "Seconds to wait.",
     .visibility = Visibility::Hidden,
     .sectionTitle = "Network",
     .isOptional = true,
     .defaultValue = "30"},
    {.key = "internalState",
     .kind = ArgumentKind::Flag,
     .abstract = "Never shown.",
     .visibility = Visibility::Private,
     .isOptional = true},
    {.key = "targets",
     .kind = ArgumentKind::Positional,
     .abstract = "The targets to build.",
     .isOptional = true,
     .isRepeating = true},
};
constexpr std::string_view kBuildAliases[] = {"b", "make"};
constexpr std::string_view kDoctorAliases[] = {"doc"};
constexpr CommandSpec kBuild{.typeName = "Build", .abstract = "Build the targets.", .aliases = kBuildAliases};
constexpr CommandSpec kTest{.typeName = "Test", .abstract = "Run the tests."};
// A hidden subcommand: it stays part of the tree but is kept out of the listing.
// LeavesOutEmptyParts uses it again as an only child.
constexpr CommandSpec kDebugDump{.typeName = "DebugDump", .abstract = "Dump state.", .shouldDisplay = false};
constexpr CommandSpec kClean{.typeName = "Clean", .abstract = "Remove build products."};
// An empty abstract together with an alias, so the entry has a label but nothing to describe it.
constexpr CommandSpec kDoctor{.typeName = "Doctor", .abstract = "", .aliases = kDoctorAliases};
// The hidden command sits between two shown ones, so leaving it out must not disturb its
// neighbours or leave a gap.
constexpr const CommandSpec* kToolChildren[] = {&kBuild, &kDebugDump, &kTest};
constexpr const CommandSpec* kMaintenance[] = {&kClean, &kDoctor};
// The group title is worked into a header of its own, "MAINTENANCE SUBCOMMANDS:", which follows
// the plain "SUBCOMMANDS:" section.
constexpr SubcommandGroup kToolGroups[] = {{.title = "Maintenance", .commands = kMaintenance}};
// The default subcommand is also one of the listed children, and the discussion contains a line
// feed, so both the marking of a default and a multi-line overview pass through the golden files.
constexpr CommandSpec kTool{
    .typeName = "PackageTool",
    .abstract = "Builds and ships packages.",
    .discussion = "Reads the manifest in the current folder.\nRun it from the project root.",
    .version = "1.2.3",
    .subcommands = kToolChildren,
    .groupedSubcommands = kToolGroups,
    .defaultSubcommand = &kBuild,
    .arguments = kToolArguments,
};

// The same tree is rendered three times: the first two differ only in level, the first and third
// only in width. The Hidden level adds trace and timeout, while internalState is private and stays
// out of both. Width 50 leaves 24 columns for descriptions instead of 54, so more of them wrap.
TEST(HelpScreen, ListsEveryKindOfEntry) {
  expectMatchesGolden(helpScreenText(testing_support::nodeAt({&kTool}), Visibility::Default, 80),
                      "help/package-tool-80.txt");
  expectMatchesGolden(helpScreenText(testing_support::nodeAt({&kTool}), Visibility::Hidden, 80),
                      "help/package-tool-hidden-80.txt");
  expectMatchesGolden(helpScreenText(testing_support::nodeAt({&kTool}), Visibility::Default, 50),
                      "help/package-tool-50.txt");
}

// More than 12 arguments: the usage line falls back to "[<options>]", the sections list them all.
constexpr ArgumentSpec kManyArguments[] = {
    {.key = "input", .kind = ArgumentKind::Positional, .abstract = "The input file."},
    {.key = "a", .isOptional = true},
    {.key = "b", .isOptional = true},
    {.key = "c", .isOptional = true},
    {.key = "d", .isOptional = true},
    {.key = "e", .isOptional = true},
    {.key = "f", .isOptional = true},
    {.key = "g", .isOptional = true},
    {.key = "h", .isOptional = true},
    {.key = "i", .isOptional = true},
    {.key = "j", .isOptional = true},
    {.key = "output", .abstract = "Where to write."},
    {.key = "quiet", .kind = ArgumentKind::Flag, .isOptional = true},
};
// Has thirteen arguments, one above the limit. Input and output are required and the rest
// optional, so this is the mixed case, in which required arguments are still written out beside
// the placeholder.
constexpr CommandSpec kMany{
    .typeName = "Convert", .abstract = "Converts a file.", .arguments = kManyArguments};

TEST(HelpScreen, OfCommandWithMoreThanTwelveArguments) {
  expectMatchesGolden(helpScreenText(testing_support::nodeAt({&kMany}), Visibility::Default, 80),
                      "help/many-arguments-80.txt");
}

// Below a root with a parent tool name: a declared two-line usage and a hint for a nested command.
constexpr CommandSpec kRemoteAdd{.typeName = "Add", .abstract = "Add a remote."};
constexpr CommandSpec kRemoteRemove{.typeName = "Remove", .abstract = "Remove a remote."};
constexpr const CommandSpec* kRemoteChildren[] = {&kRemoteAdd, &kRemoteRemove};
// A declared usage replaces the derived one, so both of its lines must reach the screen although
// the command has children that would otherwise give "<subcommand>".
constexpr CommandSpec kRemote{.typeName = "Remote",
                              .abstract = "Manage remotes.",
                              .usage = "git plugin remote add <name> <url>\ngit plugin remote remove <name>",
                              .subcommands = kRemoteChildren};
constexpr const CommandSpec* kPluginChildren[] = {&kRemote};
// The parent tool name is set on the root alone; commands below it take it over through their
// path.
constexpr CommandSpec kPlugin{
    .typeName = "Plugin", .abstract = "A plugin.", .subcommands = kPluginChildren, .parentToolName = "git"};

TEST(HelpScreen, OfNestedCommandBelowParentTool) {
  expectMatchesGolden(helpScreenText(testing_support::nodeAt({&kPlugin, &kRemote}), Visibility::Default, 80),
                      "help/parent-tool-nested-80.txt");
  // The parent tool name goes first in both places, but the hint puts "help" right after it: 'git
  // help plugin', not 'git plugin help'. The text ends with the hint and has no final line feed.
  EXPECT_EQ(helpScreenText(testing_support::nodeAt({&kPlugin}), Visibility::Default, 80),
            "OVERVIEW: A plugin.\n"
            "\n"
            "USAGE: git plugin <subcommand>\n"
            "\n"
            "OPTIONS:\n"
            "  -h, --help              Show help information.\n"
            "\n"
            "SUBCOMMANDS:\n"
            "  remote                  Manage remotes.\n"
            "\n"
            "  See 'git help plugin <subcommand>' for detailed help.");
}

// Multi-byte and combining characters count once each, in labels and in wrapped texts.
constexpr NameRequest kSizeName[] = {NameRequest::customLong("gro\u0308\u00dfe-in-ma\u00dfeinheiten")};
// Both names have 21 characters, so with two dashes each label has 23, the most that fits beside a
// description. Counted in bytes the labels would be 27 and 24 long, and both descriptions would
// wrongly move to the next line.
constexpr NameRequest kWeightName[] = {NameRequest::customLong("gewicht-in-ma\u00dfeinheit")};
// At width 40 a description has 40 - 26 = 14 columns. The last abstract has exactly 14 characters:
// two flags, a space, two flags, a space, one joined family, a space and six Japanese characters.
// Each flag is a pair of code points and the family is five, so counting code points would overrun
// the line. Wide characters count as one too, whatever the terminal draws.
constexpr ArgumentSpec kUnicodeArguments[] = {
    {.key = "size",
     .kind = ArgumentKind::Flag,
     .nameSpec = kSizeName,
     .abstract = "Gro\u0308\u00dfe in \u00e9l\u00e9gantes unit\u00e9s, e\u0301crites a\u0300 la main.",
     .isOptional = true},
    {.key = "weight",
     .kind = ArgumentKind::Flag,
     .nameSpec = kWeightName,
     .abstract = "\u00c9t\u00e9 \u00e9t\u00e9 \u00e9t\u00e9 \u00e9t\u00e9 \u00e9t\u00e9 \u00e9t\u00e9.",
     .sectionTitle = "R\u00e9seau \u00e9tendu",
     .isOptional = true},
    {.key = "flags",
     .kind = ArgumentKind::Positional,
     .abstract = "\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA \U0001F1EF\U0001F1F5\U0001F1EE\U0001F1F9 "
                 "\U0001F469\u200D\U0001F469\u200D\U0001F467 \u65e5\u672c\u8a9e\u306e\u8aac\u660e"},
};
constexpr CommandSpec kUnicode{
    .typeName = "Caf\u00e9Menu",
    .abstract = "Le caf\u00e9 pre\u0301fe\u0301re\u0301 de l'e\u0301te\u0301, servi tre\u0300s chaud.",
    .arguments = kUnicodeArguments,
};

TEST(HelpScreen, CountsUserPerceivedCharacters) {
  expectMatchesGolden(helpScreenText(testing_support::nodeAt({&kUnicode}), Visibility::Default, 40),
                      "help/unicode-40.txt");
}

TEST(HelpScreen, KeepsDescriptionBesideLabelUpToColumnTwentyFive) {
  // These arrays are static because the constexpr specs below hold their addresses, and a constant
  // expression may point only to objects with static storage. With 21 letters the label has 23
  // characters; the indent of 2 brings it to 25, and one space leads to the description at column
  // 26.
  static constexpr NameRequest fits[] = {NameRequest::customLong("abcdefghijklmnopqrstu")};
  // One letter more makes 2 + 24 = 26 columns. No space would be left before the description, so
  // it moves to its own line, indented by 26.
  static constexpr NameRequest moves[] = {NameRequest::customLong("abcdefghijklmnopqrstuv")};
  static constexpr ArgumentSpec arguments[] = {
      {.key = "a", .kind = ArgumentKind::Flag, .nameSpec = fits, .abstract = "Fits.", .isOptional = true},
      {.key = "b", .kind = ArgumentKind::Flag, .nameSpec = moves, .abstract = "Moves.", .isOptional = true},
  };
  // Without an abstract and without help names the screen has no overview and just the two entries
  // under test.
  static constexpr CommandSpec command{.typeName = "T", .helpNames = kNoHelp, .arguments = arguments};
  EXPECT_EQ(helpScreenText(testing_support::nodeAt({&command}), Visibility::Default, 80),
            "USAGE: t [--abcdefghijklmnopqrstu] [--abcdefghijklmnopqrstuv]\n"
            "\n"
            "OPTIONS:\n"
            "  --abcdefghijklmnopqrstu Fits.\n"
            "  --abcdefghijklmnopqrstuv\n"
            "                          Moves.\n");
}

TEST(HelpScreen, LeavesOutEmptyParts) {
  // The parent has a child, yet none that may be listed. The usage keeps "<subcommand>", but
  // neither a SUBCOMMANDS section nor the closing hint appears.
  static constexpr const CommandSpec* hiddenOnly[] = {&kDebugDump};
  struct Case {
    const char* name;
    CommandSpec command;
    std::string expected;
  };
  // Static storage keeps these specs at fixed addresses, since nodeAt is handed pointers to them.
  // A discussion alone still prints the "OVERVIEW: " header, with its trailing space. An empty
  // usage drops the USAGE line, unlike an unset one, which is derived. With no sections after it,
  // the usage keeps its blank line.
  static const Case cases[] = {
      {"no sections",
       {.typeName = "T", .abstract = "Does a thing.", .helpNames = kNoHelp},
       "OVERVIEW: Does a thing.\n\nUSAGE: t\n\n"},
      {"discussion only",
       {.typeName = "T", .discussion = "Details.", .helpNames = kNoHelp},
       "OVERVIEW: \nDetails.\n\nUSAGE: t\n\n"},
      {"no overview, empty usage",
       {.typeName = "T", .usage = ""},
       "OPTIONS:\n  -h, --help              Show help information.\n"},
      {"hidden subcommands only",
       {.typeName = "T", .subcommands = hiddenOnly, .helpNames = kNoHelp},
       "USAGE: t <subcommand>\n\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(helpScreenText(testing_support::nodeAt({&c.command}), Visibility::Default, 80), c.expected)
        << c.name;
}

TEST(HelpScreen, WritesSectionsInOrder) {
  // Text already in the buffer must survive, because appendHelpScreen adds to the string it is
  // given.
  std::string text = "before\n";
  appendHelpScreen(text, testing_support::nodeAt({&kTool}), Visibility::Hidden, 80);
  std::vector<std::string> headers;
  // Walks the text line by line. On the last line, which has no line feed, find gives npos, so min
  // caps the end at the text size; start then passes the size and the loop stops.
  for (std::size_t start = 0, end = 0; start < text.size(); start = end + 1) {
    end = std::min(text.find('\n', start), text.size());
    const std::string line = text.substr(start, end - start);
    // A header ends with a colon and is not indented. That skips "OVERVIEW: " and "USAGE: " lines,
    // which have text after the colon, and the level argument's "Pick one of these:", which is
    // indented.
    if (line.ends_with(':') && !line.starts_with(' ')) headers.push_back(line);
  }
  EXPECT_EQ(headers, (std::vector<std::string>{"ARGUMENTS:", "NETWORK:", "DEBUGGING:", "OPTIONS:",
                                               "SUBCOMMANDS:", "MAINTENANCE SUBCOMMANDS:"}));
  EXPECT_TRUE(text.starts_with("before\nOVERVIEW: "));
  EXPECT_TRUE(text.ends_with(" <subcommand>' for detailed help.")) << text;
}

} // namespace
} // namespace cairn
