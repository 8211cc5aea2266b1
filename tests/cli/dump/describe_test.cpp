// Command descriptions: children, arguments of every visibility, and the version and help flags
// in force on a path.
#include "cli/dump/describe.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "cli/model/naming.hpp"
#include "cli/model/tree.hpp"
#include "tests/support/tree_nodes.hpp"

namespace cli {
namespace {

// tool (help names -? and --assist)
//   sub (version 2.0; help names -? only)
//     leaf (no help names)
//   grouped: extra (not displayed)
constexpr NameRequest kToolHelp[] = {NameRequest::customShort("?"), NameRequest::customLong("assist")};
constexpr NameRequest kSubHelp[] = {NameRequest::customShort("?")};
// An empty span that is set means "no help flag". Leaving helpNames out is different: a top
// command without it still gets a flag called help, as the test of optional arguments shows.
constexpr std::span<const NameRequest> kNoHelp{};

constexpr ArgumentSpec kLeafArguments[] = {{.key = "path", .kind = ArgumentKind::Positional}};
constexpr CommandSpec kLeaf = {.typeName = "Leaf", .helpNames = kNoHelp, .arguments = kLeafArguments};
constexpr const CommandSpec* kSubChildren[] = {&kLeaf};
constexpr CommandSpec kSub = {
    .typeName = "SubCommand", .version = "2.0", .subcommands = kSubChildren, .helpNames = kSubHelp};
// Not displayed, yet still described: the flag is passed on in the description, and the command is
// not dropped.
constexpr CommandSpec kExtra = {.typeName = "Extra", .shouldDisplay = false};
constexpr const CommandSpec* kExtraGroup[] = {&kExtra};
constexpr SubcommandGroup kToolGroups[] = {{.title = "More", .commands = kExtraGroup}};
constexpr const CommandSpec* kToolChildren[] = {&kSub};
// One argument for each visibility, in an order that the expected lists below repeat.
constexpr ArgumentSpec kToolArguments[] = {
    {.key = "shown", .kind = ArgumentKind::Flag, .isOptional = true},
    {.key = "tucked", .valueName = "x", .visibility = Visibility::Hidden},
    {.key = "secret", .kind = ArgumentKind::Positional, .visibility = Visibility::Private},
};
// Declares no version, so a version flag further down the path can only come from kSub.
constexpr CommandSpec kTool = {
    .typeName = "Tool",
    .subcommands = kToolChildren,
    .groupedSubcommands = kToolGroups,
    .helpNames = kToolHelp,
    .arguments = kToolArguments,
};

// The part of an ArgumentDescription that these tests compare. Equality lets whole lists be
// checked at once, and the stream operator lets GoogleTest print them readably when they differ.
struct ArgumentSummary {
  std::vector<std::string> names; // written forms
  std::string valueName;
  bool shouldDisplay = true;
  std::string abstract;
  // Compares every member, so a field added here takes part in all the expected lists.
  friend bool operator==(const ArgumentSummary&, const ArgumentSummary&) = default;
  friend std::ostream& operator<<(std::ostream& out, const ArgumentSummary& a) {
    out << "{";
    for (const std::string& name : a.names)
      out << name << " ";
    return out << a.valueName << " " << a.shouldDisplay << " '" << a.abstract << "'}";
  }
};

// Keeps the order of the arguments, because the position of the added version and help flags is
// part of what is tested.
std::vector<ArgumentSummary> summaries(const CommandDescription& command) {
  std::vector<ArgumentSummary> result;
  for (const ArgumentDescription& argument : command.arguments) {
    // The names start out empty and are filled below, since each one must first be turned into its
    // written form with its dashes.
    ArgumentSummary summary{{}, argument.valueName, argument.shouldDisplay, argument.abstract};
    for (const ArgumentName& name : argument.names)
      summary.names.push_back(spelledName(name));
    result.push_back(summary);
  }
  return result;
}

// Lists a command before everything beneath it, depth first. Each path is built from the
// description's own superCommands and not from the recursion, so a wrong list of parents at any
// depth shows up as a wrong path.
std::vector<std::string> commandPaths(const CommandDescription& command) {
  std::string path;
  for (const std::string& above : command.superCommands)
    path += above + " ";
  std::vector<std::string> result{path + command.commandName};
  for (const CommandDescription& subcommand : command.subcommands)
    for (std::string& below : commandPaths(subcommand))
      result.push_back(std::move(below));
  return result;
}

// The flag's value name follows its names: "assist" comes from the long one. Under kSub, where
// only -? exists, the value name is "?".
const ArgumentSummary kAssist{{"-?", "--assist"}, "assist", true, "Show help information."};
const ArgumentSummary kVersion{{"--version"}, "version", true, "Show the version."};

TEST(DescribeCommand, ListsDeclaredArgumentsOfEveryVisibilityThenTheHelpFlag) {
  // Hidden and private arguments both stay in the list with shouldDisplay false. A positional has
  // no written names, so "secret" is recognised by its value name alone.
  EXPECT_EQ(summaries(describeCommand(testing_support::nodeAt({&kTool}))),
            (std::vector<ArgumentSummary>{
                {{"--shown"}, "shown", true, ""},
                {{"--tucked"}, "x", false, ""},
                {{}, "secret", false, ""},
                kAssist,
            }));
}

TEST(DescribeCommand, AddsTheVersionFlagBelowACommandWithAVersion) {
  // The help names of kSub replace those of its parent and are not added to them, so --assist is
  // gone. The version flag stands before the help flag.
  EXPECT_EQ(summaries(describeCommand(testing_support::nodeAt({&kTool, &kSub}))),
            (std::vector<ArgumentSummary>{kVersion, {{"-?"}, "?", true, "Show help information."}}));
  // The version is inherited down the path; the empty help names leave the help flag out.
  EXPECT_EQ(summaries(describeCommand(testing_support::nodeAt({&kTool, &kSub, &kLeaf}))),
            (std::vector<ArgumentSummary>{{{}, "path", true, ""}, kVersion}));
}

TEST(DescribeCommand, DescribesChildrenThenGroupsWithTheirPaths) {
  CommandDescription tool = describeCommand(testing_support::nodeAt({&kTool}));
  // The grouped command comes after the direct child and its whole subtree, which makes it element
  // 1 of the subcommands.
  EXPECT_EQ(commandPaths(tool),
            (std::vector<std::string>{"tool", "tool sub-command", "tool sub-command leaf", "tool extra"}));
  EXPECT_FALSE(tool.subcommands[1].shouldDisplay);
  // Describing a node in the middle of the tree still gives paths that start at the root.
  EXPECT_EQ(commandPaths(describeCommand(testing_support::nodeAt({&kTool, &kSub}))),
            (std::vector<std::string>{"tool sub-command", "tool sub-command leaf"}));
}

TEST(DescribeTopCommand, AppendsHelpToTheTopCommandOnly) {
  // "tool sub-command" gets no help of its own although it has a child; only the command the call
  // starts from does.
  EXPECT_EQ(commandPaths(describeTopCommand(testing_support::nodeAt({&kTool}))),
            (std::vector<std::string>{"tool", "tool sub-command", "tool sub-command leaf", "tool extra",
                                      "tool help"}));
  // Even a leaf without children gets a help command when it is the one described, with the leaf
  // itself as the last parent in its path.
  EXPECT_EQ(commandPaths(describeTopCommand(testing_support::nodeAt({&kTool, &kSub, &kLeaf}))),
            (std::vector<std::string>{"tool sub-command leaf", "tool sub-command leaf help"}));
  // The help command declares no help names and inherits the version of the path.
  CommandDescription help = describeTopCommand(testing_support::nodeAt({&kTool, &kSub})).subcommands.back();
  EXPECT_EQ(help.abstract, "Show subcommand help information.");
  // The flag here is not displayed and has a third spelling with a single dash. The version flag
  // is there because kSub, on the path, has version 2.0.
  EXPECT_EQ(summaries(help), (std::vector<ArgumentSummary>{
                                 {{}, "subcommands", true, ""},
                                 {{"-h", "--help", "-help"}, "help", false, ""},
                                 kVersion,
                             }));
}

TEST(DescribeCommand, NamesTheDefaultSubcommand) {
  static constexpr const CommandSpec* kChildren[] = {&kLeaf, &kExtra};
  // The default is given as a pointer to a spec, while the description holds the command's name.
  // Here that is a command which is not displayed and which has no explicit name, so "extra" is
  // derived from its type name.
  static constexpr CommandSpec kParent = {
      .typeName = "Parent", .subcommands = kChildren, .defaultSubcommand = &kExtra};
  EXPECT_EQ(describeCommand(testing_support::nodeAt({&kParent})).defaultSubcommand, "extra");
  EXPECT_EQ(describeCommand(testing_support::nodeAt({&kTool})).defaultSubcommand, std::nullopt);
}

// An argument may be left out when it is a flag, has a default value or is marked optional.
// "verbose" passes by the first rule, "level" by the second and "path" by the third, while "name"
// and "file" meet none of them.
TEST(DescribeCommand, DerivesWhetherAnArgumentMayBeLeftOut) {
  static constexpr ArgumentSpec arguments[] = {
      {.key = "verbose", .kind = ArgumentKind::Flag},
      {.key = "level", .kind = ArgumentKind::Option, .defaultValue = "1"},
      {.key = "name", .kind = ArgumentKind::Option},
      {.key = "path", .kind = ArgumentKind::Positional, .isOptional = true},
      {.key = "file", .kind = ArgumentKind::Positional},
  };
  static constexpr CommandSpec command = {.typeName = "Command", .arguments = arguments};
  std::vector<std::string> optional;
  for (const ArgumentDescription& argument : describeCommand(testing_support::nodeAt({&command})).arguments)
    optional.push_back(argument.valueName + (argument.isOptional ? " may be left out" : " is required"));
  // The last entry is the help flag that the description adds after the declared arguments.
  EXPECT_EQ(optional,
            (std::vector<std::string>{"verbose may be left out", "level may be left out", "name is required",
                                      "path may be left out", "file is required", "help may be left out"}));
}

// A command that lists itself as a child is rejected when the tree is resolved, so no description
// can recurse without end.
extern const CommandSpec kLoop;
// The list needs the address of kLoop before kLoop is defined, and the definition needs the list,
// which is why the command is declared first.
constexpr const CommandSpec* kLoopChildren[] = {&kLoop, &kLeaf};
constexpr CommandSpec kLoop = {.typeName = "Loop", .subcommands = kLoopChildren};

// Calls CommandTree::build directly, since the expected result is the error alternative and there
// is no node to describe.
TEST(DescribeCommand, HasNoTreeForACommandThatIsItsOwnChild) {
  EXPECT_TRUE(std::holds_alternative<DefinitionError>(CommandTree::build(kLoop)));
}

} // namespace
} // namespace cli
