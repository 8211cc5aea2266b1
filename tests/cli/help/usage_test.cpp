// Usage strings: the declared usage, visible argument synopses, the 12-argument limit and
// the subcommand placeholder.
#include "cli/help/usage.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "cli/model/tree.hpp"
#include "tests/support/helper_shaped_tree.hpp"
#include "tests/support/tree_nodes.hpp"

namespace cairn {
namespace {

using helper_shape::kHelper;
using helper_shape::kReload;
using helper_shape::kReloadArguments;

// Checks the usage line derived from a command path, its arguments and its subcommands. Constant
// specs are put on a path with nodeAt and passed to usageString with a visibility level. Arguments
// are filtered by that level first and counted afterwards; up to twelve are spelled out, and above
// that the optional ones shrink to a placeholder. A declared usage bypasses all of this.
TEST(UsageString, OfHelperShapedTree) {
  const CommandNode& help = testing_support::nodeAt({&kHelper, &kHelpSubcommand});
  for (Visibility level : {Visibility::Default, Visibility::Hidden}) {
    EXPECT_EQ(usageString(testing_support::nodeAt({&kHelper}), level), "helper <subcommand>");
    EXPECT_EQ(usageString(testing_support::nodeAt({&kHelper, &kReload}), level),
              "helper reload-launch-agent --service-identifier <service-identifier>");
    EXPECT_EQ(usageString(help, level), "helper help [<subcommands> ...]");
  }
}

// Thirteen arguments a to m: optional options unless a case makes some required or positional.
constexpr std::array<std::string_view, 13> kKeys = {"a", "b", "c", "d", "e", "f", "g",
                                                    "h", "i", "j", "k", "l", "m"};

// Fills the first N keys with optional options, then lets adjust change each one. It runs at
// compile time, and N may be at most 13, the number of keys.
template <std::size_t N, typename Adjust> constexpr std::array<ArgumentSpec, N> optionsWith(Adjust adjust) {
  std::array<ArgumentSpec, N> arguments{};
  for (std::size_t i = 0; i < N; ++i) {
    arguments[i] = {.key = kKeys[i], .kind = ArgumentKind::Option, .isOptional = true};
    // Passed by reference after the defaults are set, so a case can change one field or replace
    // the whole argument.
    adjust(arguments[i], i);
  }
  return arguments;
}

constexpr auto kTwelveOptional = optionsWith<12>([](ArgumentSpec&, std::size_t) {});
constexpr auto kThirteenOptional = optionsWith<13>([](ArgumentSpec&, std::size_t) {});
// Index 2 is c, 7 is h and 12 is m. The result is "[<options>] --c <c> [<files> ...] --m <m>":
// required options stay written out in their order, and so does the positional although it is
// optional.
constexpr auto kThirteenSomeRequired = optionsWith<13>([](ArgumentSpec& a, std::size_t i) {
  if (i == 2) a.isOptional = false;
  if (i == 7) a = {.key = "files", .kind = ArgumentKind::Positional, .isOptional = true, .isRepeating = true};
  if (i == 12) a.isOptional = false;
});
// With nothing optional there is no group to put in brackets, and the expected text is
// "<options>", the same as when everything is optional.
constexpr auto kThirteenRequired =
    optionsWith<13>([](ArgumentSpec& a, std::size_t) { a.isOptional = false; });
// Hiding a leaves twelve visible arguments at the default level, so b to m are listed in full. At
// the Hidden level a counts again, the total is thirteen and the line shrinks.
constexpr auto kThirteenWithHidden = optionsWith<13>([](ArgumentSpec& a, std::size_t i) {
  if (i == 0) a.visibility = Visibility::Hidden;
});

// The default level shows two of these, the Hidden level three; the private flag stays out of
// both.
constexpr ArgumentSpec kMixedVisibility[] = {
    {.key = "shown", .kind = ArgumentKind::Option},
    {.key = "debug", .kind = ArgumentKind::Flag, .visibility = Visibility::Hidden, .isOptional = true},
    {.key = "secret", .kind = ArgumentKind::Flag, .visibility = Visibility::Private, .isOptional = true},
    {.key = "file", .kind = ArgumentKind::Positional},
};

constexpr CommandSpec kLeaf{.typeName = "Leaf"};
// Not listed in help, but it still makes its parent's usage end in "<subcommand>".
constexpr CommandSpec kHiddenLeaf{.typeName = "HiddenLeaf", .shouldDisplay = false};
constexpr const CommandSpec* kLeaves[] = {&kLeaf};
constexpr const CommandSpec* kHiddenLeaves[] = {&kHiddenLeaf};
// Reuses the leaf as a grouped child, to show that a command whose children are all in groups gets
// the placeholder too.
constexpr SubcommandGroup kGroups[] = {{.title = "More", .commands = kLeaves}};

struct UsageCase {
  const char* name;
  CommandSpec command;
  Visibility level;
  std::string expected;
};

TEST(UsageString, ListsVisibleArgumentsUpToTwelve) {
  // The table is static because nodeAt receives pointers to its specs. An unset usage is derived,
  // but a declared empty one gives an empty string even when there are children.
  static const UsageCase cases[] = {
      {"no arguments", {.typeName = "Tool"}, Visibility::Default, "tool"},
      {"default level",
       {.typeName = "Tool", .arguments = kMixedVisibility},
       Visibility::Default,
       "tool --shown <shown> <file>"},
      {"hidden level",
       {.typeName = "Tool", .arguments = kMixedVisibility},
       Visibility::Hidden,
       "tool --shown <shown> [--debug] <file>"},
      {"twelve",
       {.typeName = "Tool", .arguments = kTwelveOptional},
       Visibility::Default,
       "tool [--a <a>] [--b <b>] [--c <c>] [--d <d>] [--e <e>] [--f <f>] [--g <g>] [--h <h>] [--i <i>] "
       "[--j <j>] [--k <k>] [--l <l>]"},
      {"thirteen optional",
       {.typeName = "Tool", .arguments = kThirteenOptional},
       Visibility::Default,
       "tool <options>"},
      {"thirteen with some required",
       {.typeName = "Tool", .arguments = kThirteenSomeRequired},
       Visibility::Default,
       "tool [<options>] --c <c> [<files> ...] --m <m>"},
      {"thirteen required",
       {.typeName = "Tool", .arguments = kThirteenRequired},
       Visibility::Default,
       "tool <options>"},
      {"thirteen with one hidden",
       {.typeName = "Tool", .arguments = kThirteenWithHidden},
       Visibility::Default,
       "tool [--b <b>] [--c <c>] [--d <d>] [--e <e>] [--f <f>] [--g <g>] [--h <h>] [--i <i>] [--j <j>] "
       "[--k <k>] [--l <l>] [--m <m>]"},
      {"thirteen shown when hidden",
       {.typeName = "Tool", .arguments = kThirteenWithHidden},
       Visibility::Hidden,
       "tool <options>"},
      {"arguments and children",
       {.typeName = "Tool", .subcommands = kLeaves, .arguments = kReloadArguments},
       Visibility::Default,
       "tool --service-identifier <service-identifier> <subcommand>"},
      {"too many and children",
       {.typeName = "Tool", .subcommands = kLeaves, .arguments = kThirteenOptional},
       Visibility::Default,
       "tool <options> <subcommand>"},
      {"only hidden children",
       {.typeName = "Tool", .subcommands = kHiddenLeaves},
       Visibility::Default,
       "tool <subcommand>"},
      {"only grouped children",
       {.typeName = "Tool", .groupedSubcommands = kGroups},
       Visibility::Default,
       "tool <subcommand>"},
      {"declared",
       {.typeName = "Tool",
        .usage = "tool [flags] <x>\ntool --list",
        .subcommands = kLeaves,
        .arguments = kReloadArguments},
       Visibility::Default,
       "tool [flags] <x>\ntool --list"},
      {"declared empty", {.typeName = "Tool", .usage = "", .subcommands = kLeaves}, Visibility::Default, ""},
      {"parent tool",
       {.typeName = "Plugin", .arguments = kReloadArguments, .parentToolName = "git"},
       Visibility::Default,
       "git plugin --service-identifier <service-identifier>"},
  };
  for (const UsageCase& c : cases)
    EXPECT_EQ(usageString(testing_support::nodeAt({&c.command}), c.level), c.expected) << c.name;
}

// The parent tool name is declared on the root alone. It must still lead the usage of the leaf,
// which shows the whole path and not just the last command.
TEST(UsageString, NamesWholePathBehindParentTool) {
  static constexpr CommandSpec plugin{.typeName = "Plugin", .subcommands = kLeaves, .parentToolName = "git"};
  EXPECT_EQ(usageString(testing_support::nodeAt({&plugin, &kLeaf}), Visibility::Default), "git plugin leaf");
  EXPECT_EQ(usageString(testing_support::nodeAt({&plugin}), Visibility::Default), "git plugin <subcommand>");
}

} // namespace
} // namespace cairn
