// The resolved tree: command names, the words and tool path of a node, the help names and version
// in force, the built-in flags, visible arguments, lookups by name, and the arguments' resolved
// names agreeing with their derivations.
#include "cli/model/tree.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/model/naming.hpp"
#include "tests/support/tree_nodes.hpp"

namespace cli {
namespace {

using testing_support::nodeAt;

std::vector<std::string> spelled(const std::vector<ArgumentName>& names) {
  std::vector<std::string> out;
  for (const ArgumentName& name : names)
    out.push_back(spelledName(name));
  return out;
}

TEST(CommandNode, NameIsDeclaredNameOrHyphenatedTypeName) {
  static constexpr CommandSpec declared{
      .typeName = "Helper", .moduleName = "Helper", .commandName = "helper"};
  static constexpr CommandSpec derived{.typeName = "ReloadLaunchAgent", .moduleName = "Helper"};
  EXPECT_EQ(CommandNode(declared, nullptr).name, "helper");
  EXPECT_EQ(CommandNode(derived, nullptr).name, "reload-launch-agent");
}

constexpr CommandSpec kLeaf{.typeName = "RemoteAdd"};
constexpr const CommandSpec* kRemoteChildren[] = {&kLeaf};
constexpr CommandSpec kRemote{.typeName = "Remote", .subcommands = kRemoteChildren};
constexpr const CommandSpec* kToolChildren[] = {&kRemote};
constexpr CommandSpec kTool{.typeName = "Tool", .subcommands = kToolChildren};
constexpr CommandSpec kPlugin{.typeName = "Plugin", .subcommands = kToolChildren, .parentToolName = "git"};

TEST(ToolPath, JoinsCommandNamesBehindParentTool) {
  EXPECT_EQ(toolPath(nodeAt({&kTool})), "tool");
  EXPECT_EQ(toolPath(nodeAt({&kTool, &kRemote, &kLeaf})), "tool remote remote-add");
  EXPECT_EQ(toolPath(nodeAt({&kPlugin, &kRemote})), "git plugin remote");
}

TEST(CommandWords, AreTheCommandNamesOfThePathWithoutTheParentTool) {
  EXPECT_EQ(nodeAt({&kTool}).words, std::vector<std::string_view>{"tool"});
  EXPECT_EQ(nodeAt({&kPlugin, &kRemote, &kLeaf}).words,
            (std::vector<std::string_view>{"plugin", "remote", "remote-add"}));
}

TEST(CommandTree, AppendsHelpToARootWithChildrenAndKeepsEveryNodesParent) {
  const CommandTree& tree = testing_support::treeOf(kTool);
  const CommandNode& tool = tree.root();
  ASSERT_EQ(tool.children().size(), 2U);
  EXPECT_EQ(tool.children().front()->declaration, &kRemote);
  EXPECT_TRUE(tool.children().back()->isBuiltInHelp);
  EXPECT_EQ(tool.children().back()->words, (std::vector<std::string_view>{"tool", "help"}));
  const CommandNode& leaf = *testing_support::pathIn(tree, {&kTool, &kRemote, &kLeaf}).back();
  EXPECT_EQ(leaf.parent->declaration, &kRemote);
  EXPECT_EQ(leaf.path(), (CommandPath{&tool, tool.children().front(), &leaf}));
  EXPECT_TRUE(nodeAt({&kLeaf}).children().empty());
}

constexpr const CommandSpec* kGroupedChildren[] = {&kLeaf};
constexpr std::string_view kRemoteAliases[] = {"rm"};
constexpr CommandSpec kAliasedRemote{.typeName = "Remote", .aliases = kRemoteAliases};
constexpr const CommandSpec* kFirstChildren[] = {&kAliasedRemote};
constexpr SubcommandGroup kGroups[] = {{"More", kGroupedChildren}};
constexpr CommandSpec kGrouped{
    .typeName = "Grouped", .subcommands = kFirstChildren, .groupedSubcommands = kGroups};

TEST(CommandNode, ResolvesEachChildOnceWhicheverWayItIsReached) {
  const CommandTree& tree = testing_support::treeOf(kGrouped);
  const CommandNode& root = tree.root();
  // By a name, by an alias, by its declaration, and in the list of every child: one node each.
  const CommandNode* leaf = root.childNamed("remote-add");
  ASSERT_NE(leaf, nullptr);
  EXPECT_EQ(leaf->declaration, &kLeaf);
  EXPECT_EQ(root.childNamed("rm"), root.childNamed("remote"));
  EXPECT_EQ(root.childDeclaredAs(kLeaf), leaf);
  EXPECT_EQ(root.childNamed("help"), &tree.help());
  EXPECT_EQ(root.childNamed("grouped"), nullptr);
  const std::span<const CommandNode* const> children = root.children();
  ASSERT_EQ(children.size(), 3U);
  EXPECT_EQ(children[0], root.childNamed("remote"));
  EXPECT_EQ(children[1], leaf);
  EXPECT_EQ(children[2], &tree.help());
  EXPECT_EQ(leaf->parent, &root);
  // A root without children has no `help` below it.
  EXPECT_EQ(testing_support::treeOf(kLeaf).root().childNamed("help"), nullptr);
}

constexpr std::span<const NameRequest> kNoNames{};
constexpr NameRequest kAssist[] = {NameRequest::customLong("assist"), NameRequest::customShort("a")};
constexpr NameRequest kMixedHelp[] = {NameRequest::longName(), NameRequest::customShort("?"),
                                      NameRequest::customLong("help", true), NameRequest::shortName(),
                                      NameRequest::longName()};
constexpr CommandSpec kSilentLeaf{.typeName = "Silent", .helpNames = kNoNames};
constexpr CommandSpec kAssistedLeaf{.typeName = "Assisted", .helpNames = kAssist};
constexpr const CommandSpec* kAssistedChildren[] = {&kRemote, &kSilentLeaf};
constexpr CommandSpec kAssisted{
    .typeName = "Assisted", .subcommands = kAssistedChildren, .helpNames = kAssist};
constexpr const CommandSpec* kSilentChildren[] = {&kAssistedLeaf};
constexpr CommandSpec kSilent{.typeName = "Silent", .subcommands = kSilentChildren, .helpNames = kNoNames};
constexpr CommandSpec kMixed{.typeName = "Mixed", .helpNames = kMixedHelp};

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
    SCOPED_TRACE(toolPath(c.node));
    EXPECT_EQ(spelled(c.node.helpNamesAt(Visibility::Default)), c.atDefault);
    EXPECT_EQ(spelled(c.node.helpNamesAt(Visibility::Hidden)), c.atHidden);
  }
}

// "names: abstract" for each flag, names spelled and joined by spaces.
std::vector<std::string> listed(const std::vector<BuiltInFlag>& flags) {
  std::vector<std::string> out;
  for (const BuiltInFlag& flag : flags) {
    std::string line;
    for (const ArgumentName& name : flag.names)
      line += spelledName(name) + " ";
    out.push_back(line + "| " + std::string(flag.abstract));
  }
  return out;
}

constexpr CommandSpec kPlain{.typeName = "Plain"};
constexpr const CommandSpec* kPlainChild[] = {&kPlain};
constexpr CommandSpec kNewerLeaf{.typeName = "Newer", .version = "2.0"};
constexpr const CommandSpec* kVersionedChildren[] = {&kPlain, &kNewerLeaf, &kSilentLeaf};
constexpr CommandSpec kVersioned{
    .typeName = "Versioned", .version = "1.0", .subcommands = kVersionedChildren};
constexpr CommandSpec kVersionedMiddle{.typeName = "Versioned", .version = "1.0", .subcommands = kPlainChild};
constexpr const CommandSpec* kNewerChildren[] = {&kVersionedMiddle};
constexpr CommandSpec kNewer{.typeName = "Newer", .version = "2.0", .subcommands = kNewerChildren};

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
  const CommandNode lookup(kLookup, nullptr);
  auto declaration = [](const ArgumentNode* found) { return found ? found->declaration : nullptr; };
  for (const Case& c : cases) {
    SCOPED_TRACE(spelledName(c.name));
    EXPECT_EQ(declaration(lookup.argumentNamed(c.name)), c.inCommand);
    EXPECT_EQ(declaration(argumentNamed(lookup.visible(Visibility::Default), c.name)), c.amongDefault);
  }
}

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
  EXPECT_TRUE(nodeAt({&kTool}).visible(Visibility::Private).empty());
}

// A level that shows nothing more than the one below it lists the same arguments, and a level
// above it that shows more still lists all of them.
TEST(VisibleArguments, ALevelThatAddsNothingListsTheLevelBelow) {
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

TEST(ArgumentNodes, AgreeWithTheDerivations) {
  const CommandNode lookup(kLookup, nullptr);
  EXPECT_EQ(lookup.name, "lookup");
  ASSERT_EQ(lookup.arguments.size(), std::size(kLookupArguments));
  for (const ArgumentNode& argument : lookup.arguments) {
    SCOPED_TRACE(argument.key());
    EXPECT_EQ(argument.names, argumentNames(*argument.declaration));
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

} // namespace
} // namespace cli
