// The resolved tree: command names, the words and tool path of a node, the help names and version
// in force, the built-in flags, visible arguments, the arguments and children as outputs list them,
// lookups by name, and the arguments' resolved names agreeing with their derivations.
#include "cli/model/tree.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/model/naming.hpp"
#include "tests/build/tree_check/trees.hpp"
#include "tests/support/tree_nodes.hpp"

namespace cairn {
namespace {

using testing_support::nodeAt;

// Keeps the order of the names, so an expectation written with it checks the order as well as the
// dashed forms, such as `{"-h", "--help"}`.
std::vector<std::string> spelled(std::span<const ArgumentName> names) {
  std::vector<std::string> out;
  for (const ArgumentName& name : names)
    out.push_back(spelledName(name));
  return out;
}

// A declared `commandName` is taken as it stands. Without one the name is derived from the type
// name, with a hyphen before each inner capital and everything lowered: `ReloadLaunchAgent` gives
// `reload-launch-agent`. `moduleName` takes no part in either.
TEST(CommandNode, NameIsDeclaredNameOrHyphenatedTypeName) {
  static constexpr CommandSpec declared{
      .typeName = "Helper", .moduleName = "Helper", .commandName = "helper"};
  static constexpr CommandSpec derived{.typeName = "ReloadLaunchAgent", .moduleName = "Helper"};
  EXPECT_EQ(CommandNode(declared, nullptr).name, "helper");
  EXPECT_EQ(CommandNode(derived, nullptr).name, "reload-launch-agent");
}

// These specs point at each other by address, and the tests identify a node by comparing its
// `declaration` with such an address. A copy of a spec would therefore not match. `kLeaf` has no
// `commandName`, so it appears as `remote-add` in the expected paths.
constexpr CommandSpec kLeaf{.typeName = "RemoteAdd"};
constexpr const CommandSpec* kRemoteChildren[] = {&kLeaf};
constexpr CommandSpec kRemote{.typeName = "Remote", .subcommands = kRemoteChildren};
constexpr const CommandSpec* kToolChildren[] = {&kRemote};
constexpr CommandSpec kTool{.typeName = "Tool", .subcommands = kToolChildren};
// Shares `kToolChildren` with `kTool`, so the same `kRemote` declaration is reached below two
// roots. What differs between the two paths must come from the node, as one declaration serves
// both.
constexpr CommandSpec kPlugin{.typeName = "Plugin", .subcommands = kToolChildren, .parentToolName = "git"};

// The parent tool's name goes in front of the root's own name and doesn't replace it: `kPlugin`
// with `git` gives `git plugin`, and its child `git plugin remote`. A root without
// `parentToolName` starts the path itself.
TEST(ToolPath, JoinsCommandNamesBehindParentTool) {
  EXPECT_EQ(toolPath(nodeAt({&kTool})), "tool");
  EXPECT_EQ(toolPath(nodeAt({&kTool, &kRemote, &kLeaf})), "tool remote remote-add");
  EXPECT_EQ(toolPath(nodeAt({&kPlugin, &kRemote})), "git plugin remote");
}

// `kPlugin` declares `git` as its parent tool, yet its words start at `plugin`. Code that needs
// the parent tool in front has to go through `toolPath`, not join `words`.
TEST(CommandWords, AreTheCommandNamesOfThePathWithoutTheParentTool) {
  EXPECT_EQ(nodeAt({&kTool}).words, std::vector<std::string_view>{"tool"});
  EXPECT_EQ(nodeAt({&kPlugin, &kRemote, &kLeaf}).words,
            (std::vector<std::string_view>{"plugin", "remote", "remote-add"}));
}

// The built-in help is a node of the tree like the declared children, placed after them, with
// words and a parent path of its own. `kTool` declares one child and so has two nodes below it.
TEST(CommandTree, AppendsHelpToARootWithChildrenAndKeepsEveryNodesParent) {
  const CommandTree& tree = testing_support::treeOf(kTool);
  const CommandNode& tool = tree.root();
  ASSERT_EQ(tool.children().size(), 2U);
  EXPECT_EQ(tool.children().front()->declaration, &kRemote);
  EXPECT_TRUE(tool.children().back()->isBuiltInHelp);
  EXPECT_EQ(tool.children().back()->words, (std::vector<std::string_view>{"tool", "help"}));
  // Looked up in `tree` itself because the check of `path()` below compares node addresses, with
  // `tool` and its first child on the expected side. An equal node of another tree would fail
  // there.
  const CommandNode& leaf = *testing_support::pathIn(tree, {&kTool, &kRemote, &kLeaf}).back();
  EXPECT_EQ(leaf.parent->declaration, &kRemote);
  EXPECT_EQ(leaf.path(), (CommandPath{&tool, tool.children().front(), &leaf}));
  // `kLeaf` as a root has nothing to choose between, so no help node is appended to its
  // `children()`. The listing used for outputs differs in this, as the `ListedChildren` test
  // shows.
  EXPECT_TRUE(nodeAt({&kLeaf}).children().empty());
}

// One child sits in a titled group and the other in the plain subcommands with an alias, so the
// test below can reach children through both lists and through both kinds of name.
constexpr const CommandSpec* kGroupedChildren[] = {&kLeaf};
constexpr std::string_view kRemoteAliases[] = {"rm"};
constexpr CommandSpec kAliasedRemote{.typeName = "Remote", .aliases = kRemoteAliases};
constexpr const CommandSpec* kFirstChildren[] = {&kAliasedRemote};
constexpr SubcommandGroup kGroups[] = {{"More", kGroupedChildren}};
constexpr CommandSpec kGrouped{
    .typeName = "Grouped", .subcommands = kFirstChildren, .groupedSubcommands = kGroups};

// Node addresses are compared throughout, not names. Two nodes resolved for one declaration would
// have equal names and still fail here, and code that keeps a node pointer relies on there being
// one.
TEST(CommandNode, ResolvesEachChildOnceWhicheverWayItIsReached) {
  const CommandTree& tree = testing_support::treeOf(kGrouped);
  const CommandNode& root = tree.root();
  // By a name, by an alias, by its declaration, and in the list of every child: one node each.
  const CommandNode* leaf = root.childNamed("remote-add");
  // Stops the test on a null result, as the next line dereferences it.
  ASSERT_NE(leaf, nullptr);
  EXPECT_EQ(leaf->declaration, &kLeaf);
  EXPECT_EQ(root.childNamed("rm"), root.childNamed("remote"));
  EXPECT_EQ(root.childDeclaredAs(kLeaf), leaf);
  EXPECT_EQ(root.childNamed("help"), &tree.help());
  // The root's own name isn't among the names of its children, so a lookup can't lead back to the
  // command that it started from.
  EXPECT_EQ(root.childNamed("grouped"), nullptr);
  const std::span<const CommandNode* const> children = root.children();
  // The order is the plain subcommands, then the grouped ones, then help: `remote`, `remote-add`,
  // `help`. The size is asserted first because the lines below index the span.
  ASSERT_EQ(children.size(), 3U);
  EXPECT_EQ(children[0], root.childNamed("remote"));
  EXPECT_EQ(children[1], leaf);
  EXPECT_EQ(children[2], &tree.help());
  EXPECT_EQ(leaf->parent, &root);
  // A root without children has no `help` below it.
  EXPECT_EQ(testing_support::treeOf(kLeaf).root().childNamed("help"), nullptr);
}

// An empty list is a declaration in its own right: it turns the help names off for the command
// that gives it. Leaving `helpNames` out means taking them from the commands above, as `kRemote`
// does below `kAssisted`.
constexpr std::span<const NameRequest> kNoNames{};
constexpr NameRequest kAssist[] = {NameRequest::customLong("assist"), NameRequest::customShort("a")};
// Five requests that resolve to four names, as the long name is asked for twice.
// `customLong("help", true)` is written `-help`, so it's a different name from the `--help` of
// `longName()` and both stay.
constexpr NameRequest kMixedHelp[] = {NameRequest::longName(), NameRequest::customShort("?"),
                                      NameRequest::customLong("help", true), NameRequest::shortName(),
                                      NameRequest::longName()};
// The silent and assisted specs are paired both ways round: a silent leaf below an assisted root,
// and an assisted leaf below a silent root. In each the leaf's own declaration must win over its
// parent's.
constexpr CommandSpec kSilentLeaf{.typeName = "Silent", .helpNames = kNoNames};
constexpr CommandSpec kAssistedLeaf{.typeName = "Assisted", .helpNames = kAssist};
constexpr const CommandSpec* kAssistedChildren[] = {&kRemote, &kSilentLeaf};
constexpr CommandSpec kAssisted{
    .typeName = "Assisted", .subcommands = kAssistedChildren, .helpNames = kAssist};
constexpr const CommandSpec* kSilentChildren[] = {&kAssistedLeaf};
constexpr CommandSpec kSilent{.typeName = "Silent", .subcommands = kSilentChildren, .helpNames = kNoNames};
constexpr CommandSpec kMixed{.typeName = "Mixed", .helpNames = kMixedHelp};

// At the hidden level each long name gets `-hidden` appended and keeps its dashes, while short
// names drop out: `-a --assist` becomes `--assist-hidden`. In the mixed case `-help` sorts before
// `-h` as the longer of the two, `-h` before `-?` by character, and `--help` comes last because
// `-` is the lowest of the characters after the first dash.
TEST(HelpNames, ComeFromNearestDeclaringCommand) {
  struct Case {
    const CommandNode& node;
    std::vector<std::string> atDefault;
    std::vector<std::string> atHidden;
  };
  const Case cases[] = {
      {nodeAt({&kTool}), {"-h", "--help"}, {"--help-hidden"}},
      {nodeAt({&kTool, &kRemote}), {"-h", "--help"}, {"--help-hidden"}},
      {nodeAt({&kAssisted, &kRemote}), {"-a", "--assist"}, {"--assist-hidden"}},
      {nodeAt({&kAssisted, &kSilentLeaf}), {}, {}},
      {nodeAt({&kSilent, &kAssistedLeaf}), {"-a", "--assist"}, {"--assist-hidden"}},
      // Descending by written form; duplicates dropped; a single-dash name keeps its form.
      {nodeAt({&kMixed}), {"-help", "-h", "-?", "--help"}, {"-help-hidden", "--help-hidden"}},
      // The built-in help command declares none.
      {nodeAt({&kTool, &kHelpSubcommand}), {}, {}},
  };
  for (const Case& c : cases) {
    // Many cases share the same expected names, so the path tells which of them failed.
    SCOPED_TRACE(toolPath(c.node));
    EXPECT_EQ(spelled(c.node.helpNamesAt(Visibility::Default)), c.atDefault);
    EXPECT_EQ(spelled(c.node.helpNamesAt(Visibility::Hidden)), c.atHidden);
  }
}

// "names: abstract" for each flag, names spelled and joined by spaces.
std::vector<std::string> listed(std::span<const ListedArgument> flags) {
  // Each name is followed by a space, the last one too, and then comes the bar: the names `-h` and
  // `--help` give `-h --help | Show help information.`
  std::vector<std::string> out;
  for (const ListedArgument& flag : flags) {
    std::string line;
    for (const ArgumentName& name : flag.names)
      line += spelledName(name) + " ";
    out.push_back(line + "| " + std::string(flag.declaration->abstract));
  }
  return out;
}

// Declares neither a version nor help names, so whatever its nodes show in the test below is
// inherited or the default. It's placed under several parents for that reason.
constexpr CommandSpec kPlain{.typeName = "Plain"};
constexpr const CommandSpec* kPlainChild[] = {&kPlain};
constexpr CommandSpec kNewerLeaf{.typeName = "Newer", .version = "2.0"};
constexpr const CommandSpec* kVersionedChildren[] = {&kPlain, &kNewerLeaf, &kSilentLeaf};
constexpr CommandSpec kVersioned{
    .typeName = "Versioned", .version = "1.0", .subcommands = kVersionedChildren};
// Stands between a root with version 2.0 and a leaf with none. The leaf must get 1.0, which tells
// the nearest declaration apart from the root's.
constexpr CommandSpec kVersionedMiddle{.typeName = "Versioned", .version = "1.0", .subcommands = kPlainChild};
constexpr const CommandSpec* kNewerChildren[] = {&kVersionedMiddle};
constexpr CommandSpec kNewer{.typeName = "Newer", .version = "2.0", .subcommands = kNewerChildren};

// The two flags are decided independently. A version in force adds `--version`, and help names in
// force add the help flag after it. `kSilentLeaf` below `kVersioned` therefore keeps the version
// flag and loses the help flag, and as a root of its own it has neither.
TEST(BuiltInFlags, VersionAndHelpComeFromTheNearestDeclaringCommand) {
  struct Case {
    const CommandNode& node;
    std::optional<std::string_view> version;
    std::vector<std::string> flags;
  };
  const Case cases[] = {
      {nodeAt({&kPlain}), std::nullopt, {"-h --help | Show help information."}},
      {nodeAt({&kVersioned, &kPlain}),
       "1.0",
       {"--version | Show the version.", "-h --help | Show help information."}},
      {nodeAt({&kVersioned, &kNewerLeaf}),
       "2.0",
       {"--version | Show the version.", "-h --help | Show help information."}},
      {nodeAt({&kNewer, &kVersionedMiddle, &kPlain}),
       "1.0",
       {"--version | Show the version.", "-h --help | Show help information."}},
      {nodeAt({&kAssistedLeaf}), std::nullopt, {"-a --assist | Show help information."}},
      {nodeAt({&kVersioned, &kSilentLeaf}), "1.0", {"--version | Show the version."}},
      {nodeAt({&kSilentLeaf}), std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toolPath(c.node));
    EXPECT_EQ(c.node.version, c.version);
    EXPECT_EQ(listed(c.node.builtInFlags), c.flags);
  }
}

constexpr NameRequest kShortAndLong[] = {NameRequest::shortName(), NameRequest::longName()};
constexpr NameRequest kJoinedFile[] = {NameRequest::customShort("f", true), NameRequest::longName()};
// The tests below refer to these entries by index, so a new one belongs at the end. Two overlaps
// are deliberate: the key `file` is both a positional and an option, and `verbose` and `version`
// both derive the short name `-v`.
constexpr ArgumentSpec kLookupArguments[] = {
    {.key = "file", .kind = ArgumentKind::Positional},
    {.key = "file", .kind = ArgumentKind::Option, .nameSpec = kJoinedFile, .visibility = Visibility::Hidden},
    {.key = "verbose", .kind = ArgumentKind::Flag, .nameSpec = kShortAndLong},
    {.key = "version",
     .kind = ArgumentKind::Flag,
     .nameSpec = kShortAndLong,
     .visibility = Visibility::Private},
};
constexpr CommandSpec kLookup{.typeName = "Lookup", .arguments = kLookupArguments};

// The member function searches every argument of the command whatever its visibility, while the
// free function searches just the list it's given. `--file` is thus found in the command but not
// among the default ones, as the option is hidden. `-v` gives `verbose`, declared before
// `version`, and `-file` doesn't match `--file`.
TEST(ArgumentNamed, FindsTheFirstArgumentWithTheNameAmongTheGivenOnes) {
  struct Case {
    ArgumentName name;
    const ArgumentSpec* inCommand;
    const ArgumentSpec* amongDefault;
  };
  const Case cases[] = {
      {ArgumentName::shortName("f"), &kLookupArguments[1], nullptr},
      {ArgumentName::longName("file"), &kLookupArguments[1], nullptr},
      {ArgumentName::shortName("v"), &kLookupArguments[2], &kLookupArguments[2]},
      {ArgumentName::longName("version"), &kLookupArguments[3], nullptr},
      {ArgumentName::longWithSingleDash("file"), nullptr, nullptr},
      {ArgumentName::longName("nothing"), nullptr, nullptr},
  };
  // A node can be built straight from a declaration with no parent and no tree, which is enough
  // for the arguments.
  const CommandNode lookup(kLookup, nullptr);
  // Maps a failed lookup to a null declaration, so that hits and misses compare in the same way
  // against the table.
  auto declaration = [](const ArgumentNode* found) { return found ? found->declaration : nullptr; };
  for (const Case& c : cases) {
    SCOPED_TRACE(spelledName(c.name));
    EXPECT_EQ(declaration(lookup.argumentNamed(c.name)), c.inCommand);
    EXPECT_EQ(declaration(argumentNamed(lookup.visible(Visibility::Default), c.name)), c.amongDefault);
  }
}

// The levels are cumulative: default shows entries 0 and 2, hidden adds entry 1 between them, and
// private adds entry 3. An argument that a higher level adds takes its declared place and isn't
// put at the end.
TEST(VisibleArguments, KeepDeclarationOrderAtEachLevel) {
  const std::vector<const ArgumentSpec*> atDefault = {&kLookupArguments[0], &kLookupArguments[2]};
  const std::vector<const ArgumentSpec*> atHidden = {&kLookupArguments[0], &kLookupArguments[1],
                                                     &kLookupArguments[2]};
  const std::vector<const ArgumentSpec*> atPrivate = {&kLookupArguments[0], &kLookupArguments[1],
                                                      &kLookupArguments[2], &kLookupArguments[3]};
  const CommandNode lookup(kLookup, nullptr);
  auto declarations = [&](Visibility level) {
    std::vector<const ArgumentSpec*> specs;
    for (const ArgumentNode* argument : lookup.visible(level))
      specs.push_back(argument->declaration);
    return specs;
  };
  EXPECT_EQ(declarations(Visibility::Default), atDefault);
  EXPECT_EQ(declarations(Visibility::Hidden), atHidden);
  EXPECT_EQ(declarations(Visibility::Private), atPrivate);
  // `kTool` declares no arguments. Even the widest level is empty, since the built-in flags are
  // kept apart from the visible arguments.
  EXPECT_TRUE(nodeAt({&kTool}).visible(Visibility::Private).empty());
}

// A level that shows nothing more than the one below it lists the same arguments, and a level
// above it that shows more still lists all of them.
TEST(VisibleArguments, ALevelThatAddsNothingListsTheLevelBelow) {
  // The private argument is declared first on purpose. The private level must list it ahead of
  // `file`, which a list made by appending to the level below would get wrong.
  static constexpr ArgumentSpec kArguments[] = {
      {.key = "secret", .kind = ArgumentKind::Flag, .visibility = Visibility::Private},
      {.key = "file", .kind = ArgumentKind::Positional},
  };
  static constexpr CommandSpec kCommand{.typeName = "Plain", .arguments = kArguments};
  const CommandNode node(kCommand, nullptr);
  auto keys = [&](Visibility level) {
    std::vector<std::string_view> listed;
    for (const ArgumentNode* argument : node.visible(level))
      listed.push_back(argument->key());
    return listed;
  };
  EXPECT_EQ(keys(Visibility::Default), std::vector<std::string_view>{"file"});
  EXPECT_EQ(keys(Visibility::Hidden), std::vector<std::string_view>{"file"});
  EXPECT_EQ(keys(Visibility::Private), (std::vector<std::string_view>{"secret", "file"}));
}

// A node holds resolved names and writes its texts by appending, while the free functions work
// them out from the declaration. Both routes must give the same result, so a change to a naming
// rule has to reach both.
TEST(ArgumentNodes, AgreeWithTheDerivations) {
  const CommandNode lookup(kLookup, nullptr);
  EXPECT_EQ(lookup.name, "lookup");
  // Without this check a node that lost some arguments would pass, as the loop would merely run
  // fewer times.
  ASSERT_EQ(lookup.arguments.size(), std::size(kLookupArguments));
  for (const ArgumentNode& argument : lookup.arguments) {
    SCOPED_TRACE(argument.key());
    EXPECT_EQ(std::vector(argument.names.begin(), argument.names.end()),
              argumentNames(*argument.declaration));
    // One buffer serves all the checks of an argument. The `append` functions add to what is
    // there, so it must be cleared before each further call, or the previous text would stay in
    // front.
    std::string written;
    argument.appendValueName(written);
    EXPECT_EQ(written, valueName(*argument.declaration));
    written.clear();
    argument.appendValuePlaceholder(written);
    EXPECT_EQ(written, "<" + valueName(*argument.declaration) + ">");
    written.clear();
    argument.appendSynopsis(written);
    EXPECT_EQ(written, argumentSynopsis(*argument.declaration));
    written.clear();
    argument.appendSynopsis(written, true);
    EXPECT_EQ(written, argumentSynopsis(*argument.declaration, true));
  }
}

namespace listing {

// tool (help names -? and --assist)
//   sub-command (version 2.0; help names -? only)
//     leaf (no help names)
//   grouped: extra (not displayed)
constexpr NameRequest kToolHelp[] = {NameRequest::customShort("?"), NameRequest::customLong("assist")};
constexpr NameRequest kSubHelp[] = {NameRequest::customShort("?")};
constexpr std::span<const NameRequest> kNoHelp{};

// Within this namespace `kLeaf`, `kTool` and `kToolChildren` hide the outer constants of the same
// names, so the tests down to its end use the tree sketched above.
constexpr ArgumentSpec kLeafArguments[] = {{.key = "path", .kind = ArgumentKind::Positional}};
constexpr CommandSpec kLeaf = {.typeName = "Leaf", .helpNames = kNoHelp, .arguments = kLeafArguments};
constexpr const CommandSpec* kSubChildren[] = {&kLeaf};
constexpr CommandSpec kSub = {
    .typeName = "SubCommand", .version = "2.0", .subcommands = kSubChildren, .helpNames = kSubHelp};
// `shouldDisplay = false` doesn't take the command out of the tree. It's still listed, except
// where just the displayed ones are asked for.
constexpr CommandSpec kExtra = {.typeName = "Extra", .shouldDisplay = false};
constexpr const CommandSpec* kExtraGroup[] = {&kExtra};
constexpr SubcommandGroup kToolGroups[] = {{.title = "More", .commands = kExtraGroup}};
constexpr const CommandSpec* kToolChildren[] = {&kSub};
// One argument for each visibility, in rising order. `tucked` also declares a value name, so its
// `x` can be told apart from a name derived from the key.
constexpr ArgumentSpec kToolArguments[] = {
    {.key = "shown", .kind = ArgumentKind::Flag, .isOptional = true},
    {.key = "tucked", .valueName = "x", .visibility = Visibility::Hidden},
    {.key = "secret", .kind = ArgumentKind::Positional, .visibility = Visibility::Private},
};
constexpr CommandSpec kTool = {
    .typeName = "Tool",
    .subcommands = kToolChildren,
    .groupedSubcommands = kToolGroups,
    .helpNames = kToolHelp,
    .arguments = kToolArguments,
};

// Holds its own strings, so summaries can be compared by value with ones written out in a test,
// where a `ListedArgument` leads to its declaration through a pointer.
struct ArgumentSummary {
  std::vector<std::string> names; // written forms
  std::string valueName;
  bool isDisplayed = true;
  std::string abstract;
  friend bool operator==(const ArgumentSummary&, const ArgumentSummary&) = default;
  // Lets GoogleTest print a readable summary when a comparison fails, in place of the raw bytes of
  // the object.
  friend std::ostream& operator<<(std::ostream& out, const ArgumentSummary& a) {
    out << "{";
    for (const std::string& name : a.names)
      out << name << " ";
    return out << a.valueName << " " << a.isDisplayed << " '" << a.abstract << "'}";
  }
};

// Keeps the order of `listedArguments` and passes `displayedOnly` on unchanged, so the tests see
// both the order and the filter of the listing itself.
std::vector<ArgumentSummary> summaries(const CommandNode& command, bool displayedOnly = false) {
  std::vector<ArgumentSummary> result;
  for (const ListedArgument& argument : command.listedArguments(displayedOnly)) {
    ArgumentSummary summary{{}, {}, argument.isDisplayed(), std::string(argument.declaration->abstract)};
    argument.appendValueName(summary.valueName);
    for (const ArgumentName& name : argument.names)
      summary.names.push_back(spelledName(name));
    result.push_back(summary);
  }
  return result;
}

// The paths of `command` and of the commands listed below it, `top` being the command described.
std::vector<std::string> commandPaths(const CommandNode& command, const CommandNode& top,
                                      bool displayedOnly = false) {
  // The command comes before those below it, and each child's whole subtree comes before the next
  // child: `tool`, `tool sub-command`, `tool sub-command leaf`, `tool extra`.
  std::vector<std::string> result{toolPath(command)};
  // `top` is passed down unchanged, as `listedChildren` adds help just for the command that is
  // `top`. Passing `child` in its place would put a help entry below every command.
  for (const CommandNode& child : command.listedChildren(top, displayedOnly))
    for (std::string& below : commandPaths(child, top, displayedOnly))
      result.push_back(std::move(below));
  return result;
}

// The value name of the help flag comes from its names: `assist` when there is a long one, and `?`
// for the subcommand, whose single help name is `-?`.
const ArgumentSummary kAssist{{"-?", "--assist"}, "assist", true, "Show help information."};
const ArgumentSummary kVersion{{"--version"}, "version", true, "Show the version."};

// Arguments of all three visibilities are listed, with `isDisplayed` false for the hidden and
// private ones. Asking for the displayed ones leaves two of the tool's four entries. No version is
// in force at the tool itself, so `kVersion` first shows up at the subcommand, ahead of help.
TEST(ListedArguments, AreTheDeclaredOnesOfEveryVisibilityThenTheBuiltInFlags) {
  EXPECT_EQ(summaries(nodeAt({&kTool})), (std::vector<ArgumentSummary>{
                                             {{"--shown"}, "shown", true, ""},
                                             {{"--tucked"}, "x", false, ""},
                                             {{}, "secret", false, ""},
                                             kAssist,
                                         }));
  EXPECT_EQ(summaries(nodeAt({&kTool}), true),
            (std::vector<ArgumentSummary>{{{"--shown"}, "shown", true, ""}, kAssist}));
  EXPECT_EQ(summaries(nodeAt({&kTool, &kSub})),
            (std::vector<ArgumentSummary>{kVersion, {{"-?"}, "?", true, "Show help information."}}));
  // The version is inherited down the path; the empty help names leave the help flag out.
  EXPECT_EQ(summaries(nodeAt({&kTool, &kSub, &kLeaf})),
            (std::vector<ArgumentSummary>{{{}, "path", true, ""}, kVersion}));
  // Nothing listed at either end, then nothing at all.
  static constexpr ArgumentSpec kHiddenOnly[] = {{.key = "a", .visibility = Visibility::Hidden}};
  // No version and no help names means no built-in flags, so the hidden argument is the one entry.
  // The displayed listing is then empty and the full one isn't.
  static constexpr CommandSpec kQuiet = {.typeName = "Quiet", .helpNames = kNoHelp, .arguments = kHiddenOnly};
  EXPECT_TRUE(nodeAt({&kQuiet}).listedArguments(true).empty());
  EXPECT_FALSE(nodeAt({&kQuiet}).listedArguments(false).empty());
}

// A flag may be left out without being marked optional, and a default value does the same for an
// option. An option with neither a default nor `isOptional` is required, as is a plain positional.
// The last entry expected, `help`, is the built-in flag, which follows the declared arguments.
TEST(ListedArguments, SayWhetherAnArgumentMayBeLeftOut) {
  static constexpr ArgumentSpec arguments[] = {
      {.key = "verbose", .kind = ArgumentKind::Flag},
      {.key = "level", .kind = ArgumentKind::Option, .defaultValue = "1"},
      {.key = "name", .kind = ArgumentKind::Option},
      {.key = "path", .kind = ArgumentKind::Positional, .isOptional = true},
      {.key = "file", .kind = ArgumentKind::Positional},
  };
  static constexpr CommandSpec command = {.typeName = "Command", .arguments = arguments};
  std::vector<std::string> optional;
  for (const ListedArgument& argument : nodeAt({&command}).listedArguments(false)) {
    std::string line;
    argument.appendValueName(line);
    optional.push_back(line + (argument.mayBeLeftOut ? " may be left out" : " is required"));
  }
  EXPECT_EQ(optional,
            (std::vector<std::string>{"verbose may be left out", "level may be left out", "name is required",
                                      "path may be left out", "file is required", "help may be left out"}));
}

// Help is listed once, directly below the command described. From `tool` it closes the list, and
// asking for the displayed ones drops `extra` but keeps help. Below `sub` it's absent when `tool`
// is the top, while a leaf that is itself the top gets `tool sub-command leaf help`.
TEST(ListedChildren, AreTheChildrenThenHelpBelowTheTopCommandOnly) {
  const CommandNode& tool = nodeAt({&kTool});
  EXPECT_EQ(commandPaths(tool, tool),
            (std::vector<std::string>{"tool", "tool sub-command", "tool sub-command leaf", "tool extra",
                                      "tool help"}));
  EXPECT_EQ(commandPaths(tool, tool, true),
            (std::vector<std::string>{"tool", "tool sub-command", "tool sub-command leaf", "tool help"}));
  const CommandNode& sub = nodeAt({&kTool, &kSub});
  EXPECT_EQ(commandPaths(sub, tool), (std::vector<std::string>{"tool sub-command", "tool sub-command leaf"}));
  const CommandNode& leaf = nodeAt({&kTool, &kSub, &kLeaf});
  EXPECT_EQ(commandPaths(leaf, leaf),
            (std::vector<std::string>{"tool sub-command leaf", "tool sub-command leaf help"}));
  // Below the root `help` is the tree's; a root without children lists it all the same.
  const CommandTree& tree = testing_support::treeOf(kTool);
  // The root must not get a second help node: lookups by name and this call have to agree on the
  // address.
  EXPECT_EQ(&tree.root().helpBelow(), &tree.help());
  const CommandNode& lone = nodeAt({&kLeaf});
  EXPECT_EQ(commandPaths(lone, lone), (std::vector<std::string>{"leaf", "leaf help"}));
  // The help listed for a lone root isn't one of its `children()`, so code that walks the children
  // and code that walks the listing see different commands here.
  EXPECT_TRUE(lone.children().empty());
  // The help command declares no help names and inherits the version of the path.
  const CommandNode& help = sub.helpBelow();
  // Asking again returns the same node, so a reference to it, such as `help`, can be compared by
  // address. Its help entry below is an argument that the command declares, and it's marked as not
  // displayed. It isn't the built-in flag, which is why it comes before the version.
  EXPECT_EQ(&sub.helpBelow(), &help);
  EXPECT_EQ(help.declaration->abstract, "Show subcommand help information.");
  EXPECT_EQ(summaries(help), (std::vector<ArgumentSummary>{
                                 {{}, "subcommands", true, ""},
                                 {{"-h", "--help", "-help"}, "help", false, ""},
                                 kVersion,
                             }));
}

// The name is taken from the declaration that `defaultSubcommand` points to, with no search among
// the children: `kExtra` isn't in `kChildren` and still gives `extra`. A caller that needs a real
// child has to look it up. Without a default the result is `nullopt`, not an empty name.
TEST(DefaultSubcommandName, NamesTheDefaultEvenWhenItIsNoChild) {
  static constexpr const CommandSpec* kChildren[] = {&kLeaf};
  static constexpr CommandSpec kParent = {
      .typeName = "Parent", .subcommands = kChildren, .defaultSubcommand = &kExtra};
  EXPECT_EQ(nodeAt({&kParent}).defaultSubcommandName(), "extra");
  EXPECT_EQ(nodeAt({&kTool}).defaultSubcommandName(), std::nullopt);
}

} // namespace listing

namespace definition {

// A command that is its own child, one that is its own grandchild, and commands whose alias is
// their own command name ("mirror", "echo"), one of them with a defective child of its own.
extern const CommandSpec kSelf;
// A cycle needs the address of a command before its definition, which the `extern` declaration
// above allows. `kLoop` below is built in the same way.
constexpr const CommandSpec* kSelfChildren[] = {&kSelf};
constexpr CommandSpec kSelf{.typeName = "Self", .moduleName = "M", .subcommands = kSelfChildren};
extern const CommandSpec kLoop;
constexpr const CommandSpec* kLoopInnerChildren[] = {&kLoop};
// The middle of the cycle from `Loop` to `LoopInner` and back. It's never reported in these trees,
// as each walk enters the cycle at `Loop` and so meets `Loop` again first.
constexpr CommandSpec kLoopInner{
    .typeName = "LoopInner", .moduleName = "M", .subcommands = kLoopInnerChildren};
constexpr const CommandSpec* kLoopChildren[] = {&kLoopInner};
constexpr CommandSpec kLoop{.typeName = "Loop", .moduleName = "M", .subcommands = kLoopChildren};
constexpr std::string_view kMirrorAliases[] = {"mirror"};
constexpr CommandSpec kMirror{.typeName = "Mirror", .moduleName = "M", .aliases = kMirrorAliases};
// The alias equal to the command's name comes second, so a check that looked at the first alias
// alone would miss it.
constexpr std::string_view kEchoAliases[] = {"other", "echo"};
constexpr const CommandSpec* kEchoChildren[] = {&kMirror};
constexpr CommandSpec kEcho{
    .typeName = "Echo", .moduleName = "M", .subcommands = kEchoChildren, .aliases = kEchoAliases};

// The loop one level below the root, and below a child declared twice.
constexpr const CommandSpec* kOneLoop[] = {&kLoop};
constexpr CommandSpec kLoopBelow{.typeName = "Root", .subcommands = kOneLoop};
// The same declaration twice, so the walk meets one defect along two paths and reports it for
// each.
constexpr const CommandSpec* kTwoLoops[] = {&kLoop, &kLoop};
constexpr CommandSpec kLoopTwice{.typeName = "Root", .subcommands = kTwoLoops};

// Defects at the depths 1 to 3, in the subcommands and in a group: breadth first they come in
// another order than a walk down each child meets them.
constexpr const CommandSpec* kPlainChildren[] = {&kEcho};
// Hides the outer `kPlain`, as `kMixed` below does the outer `kMixed`. It has no defect itself and
// serves to push `kEcho` down to depth 2 and the `kMirror` below that to depth 3.
constexpr CommandSpec kPlain{.typeName = "Plain", .moduleName = "M", .subcommands = kPlainChildren};
constexpr const CommandSpec* kMixedChildren[] = {&kPlain, &kMirror};
constexpr SubcommandGroup kMixedGroups[] = {{"Loops", kOneLoop}};
constexpr CommandSpec kMixed{
    .typeName = "Root", .subcommands = kMixedChildren, .groupedSubcommands = kMixedGroups};

// Spells the message out in full, so the test pins the wording as well as the command. The name
// expected is the qualified one, module and type joined by a dot, as in `M.Self`, and not the
// command name `self`.
std::string ownAncestor(std::string_view name) {
  return "The command \"" + std::string(name) + "\" can't have itself as its own subcommand.";
}
std::string aliasIsName(std::string_view name) {
  return "The command \"" + std::string(name) +
         "\" can't have an alias with the same name as the command itself.";
}

// For `kMixed`, depth 1 holds Plain, Mirror and the grouped Loop, and gives Mirror. Depth 2 gives
// Echo. Depth 3 gives the Mirror below Echo, then Loop, which is a defect just where it returns
// below LoopInner. A walk down each child would start with Echo. The walk goes no further below a
// command that is its own ancestor, so a cycle gives one error for each path into it.
TEST(DefinitionErrors, ReportsEveryDefectBreadthFirstAndTheFirstIsDefinitionError) {
  struct Case {
    const CommandSpec* root;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {&kTool, {}},
      {&kGrouped, {}},
      {&kSelf, {ownAncestor("M.Self")}},
      {&kLoop, {ownAncestor("M.Loop")}},
      {&kLoopBelow, {ownAncestor("M.Loop")}},
      {&kLoopTwice, {ownAncestor("M.Loop"), ownAncestor("M.Loop")}},
      {&kMixed,
       {aliasIsName("M.Mirror"), aliasIsName("M.Echo"), aliasIsName("M.Mirror"), ownAncestor("M.Loop")}},
      // The trees that the compile-time check refuses (tests/build), or lets through.
      {&trees::kToolWithSelf, {ownAncestor("Fixture.Self")}},
      {&trees::kToolWithLoop, {ownAncestor("Fixture.Loop")}},
      {&trees::kToolWithMirrorImage, {aliasIsName("Fixture.MirrorImage")}},
      {&trees::kToolWithEcho, {aliasIsName("Fixture.EchoCommand")}},
      {&trees::kWellFormed, {}},
      {&trees::kToolWithElanVital, {aliasIsName("Fixture.\u00c9lanVital")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root->typeName);
    std::vector<std::string> messages;
    for (const DefinitionError& error : definitionErrors(*c.root))
      messages.push_back(error.message);
    EXPECT_EQ(messages, c.messages);
    // Compared as optionals, so a sound tree must give no error at all and a defective one exactly
    // the first message of the full list. For `kMixed` that's the Mirror at depth 1.
    const std::optional<DefinitionError> first = definitionError(*c.root);
    EXPECT_EQ(first ? std::optional(first->message) : std::nullopt,
              messages.empty() ? std::nullopt : std::optional(messages.front()));
  }
}

} // namespace definition

} // namespace
} // namespace cairn
