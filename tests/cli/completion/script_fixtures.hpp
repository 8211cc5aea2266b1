// Command trees for the completion-script tests: the helper's shape, a tree with every completion
// kind and visibility, and a tree whose every text is hostile to the shells.
#pragma once

#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/completion/shell.hpp"
#include "cli/model/command.hpp"
#include "cli/model/tree.hpp"
#include "tests/support/helper_shaped_tree.hpp"
#include "tests/support/tree_nodes.hpp"

namespace script_fixtures {

inline std::vector<std::string> noCandidates(const std::vector<std::string>&, int, std::string_view,
                                             const cli::RequestingShell&) {
  return {};
}
inline std::vector<std::string> noOldCandidates(const std::vector<std::string>&) {
  return {};
}

// helper: reload-launch-agent --service-identifier <service-identifier>.
using helper_shape::kHelper;
using helper_shape::kReload;

// rich: every completion kind, hidden and private arguments, a hidden subcommand, repeating
// options and positionals, and nesting three deep.
inline constexpr cli::NameRequest kShortAndLong[] = {cli::NameRequest::shortName(),
                                                     cli::NameRequest::longName()};
inline constexpr std::string_view kColors[] = {"red", "green", "blue"};
inline constexpr std::string_view kDataExtensions[] = {"json", "yaml"};
inline constexpr std::string_view kSourceExtensions[] = {"c", "h"};
inline constexpr std::string_view kConfigExtensions[] = {"toml"};
inline constexpr std::string_view kTokens[] = {"alpha", "beta"};
inline constexpr std::string_view kExtras[] = {"one", "two"};
inline constexpr std::string_view kRemoteNames[] = {"origin", "upstream"};

inline constexpr cli::ArgumentSpec kRichArguments[] = {
    {.key = "verbose", .kind = cli::ArgumentKind::Flag, .nameSpec = kShortAndLong, .abstract = "Say more."},
    {.key = "debug",
     .kind = cli::ArgumentKind::Flag,
     .abstract = "Print debug output; repeat for more.",
     .isOptional = true,
     .isRepeating = true},
    {.key = "secret",
     .kind = cli::ArgumentKind::Flag,
     .abstract = "Hidden flag.",
     .visibility = cli::Visibility::Hidden},
    {.key = "color",
     .kind = cli::ArgumentKind::Option,
     .nameSpec = kShortAndLong,
     .abstract = "The color [of] the output.",
     .completion = cli::CompletionKind::list(kColors)},
    {.key = "input",
     .kind = cli::ArgumentKind::Option,
     .abstract = "A file to read.",
     .completion = cli::CompletionKind::file(kDataExtensions)},
    {.key = "log", .kind = cli::ArgumentKind::Option, .completion = cli::CompletionKind::file()},
    {.key = "config",
     .kind = cli::ArgumentKind::Option,
     .abstract = "A settings file.",
     .completion = cli::CompletionKind::file(kConfigExtensions)},
    {.key = "outDir",
     .kind = cli::ArgumentKind::Option,
     .valueName = "dir",
     .abstract = "Where to write.",
     .completion = cli::CompletionKind::directory()},
    {.key = "format",
     .kind = cli::ArgumentKind::Option,
     .abstract = "The output's format.",
     .completion = cli::CompletionKind::shellCommand("printf '%s\\n' plain fancy")},
    {.key = "tag",
     .kind = cli::ArgumentKind::Option,
     .abstract = "A tag; repeat for more.",
     .isRepeating = true},
    {.key = "exclude",
     .kind = cli::ArgumentKind::Option,
     .abstract = "Everything up to the next option.",
     .isRepeating = true,
     .parsingStrategy = cli::ParsingStrategy::UpToNextOption},
};

inline constexpr cli::ArgumentSpec kBuildArguments[] = {
    {.key = "word",
     .kind = cli::ArgumentKind::Option,
     .abstract = "Computed by the program.",
     .completion = cli::CompletionKind::customCompletion(noCandidates)},
    {.key = "fetched",
     .kind = cli::ArgumentKind::Option,
     .abstract = "Computed later.",
     .completion = cli::CompletionKind::customAsync(noCandidates)},
    {.key = "legacy",
     .kind = cli::ArgumentKind::Option,
     .abstract = "Computed the old way.",
     .completion = cli::CompletionKind::customDeprecated(noOldCandidates)},
    {.key = "internalToken",
     .kind = cli::ArgumentKind::Option,
     .visibility = cli::Visibility::Private,
     .completion = cli::CompletionKind::list(kTokens)},
    {.key = "target",
     .kind = cli::ArgumentKind::Positional,
     .abstract = "What to build.",
     .completion = cli::CompletionKind::customCompletion(noCandidates)},
    {.key = "extra",
     .kind = cli::ArgumentKind::Positional,
     .visibility = cli::Visibility::Hidden,
     .completion = cli::CompletionKind::list(kExtras)},
    {.key = "files",
     .kind = cli::ArgumentKind::Positional,
     .isOptional = true,
     .isRepeating = true,
     .completion = cli::CompletionKind::file(kSourceExtensions)},
};
inline constexpr cli::CommandSpec kBuild = {
    .typeName = "Build", .abstract = "Build a target.", .arguments = kBuildArguments};

inline constexpr cli::ArgumentSpec kAddArguments[] = {
    {.key = "name",
     .kind = cli::ArgumentKind::Option,
     .abstract = "The remote's name.",
     .completion = cli::CompletionKind::list(kRemoteNames)},
    {.key = "url",
     .kind = cli::ArgumentKind::Positional,
     .completion = cli::CompletionKind::customDeprecated(noOldCandidates)},
};
inline constexpr cli::CommandSpec kAdd = {
    .typeName = "Add", .abstract = "Add a remote.", .arguments = kAddArguments};
inline constexpr const cli::CommandSpec* kRemoteChildren[] = {&kAdd};
inline constexpr cli::CommandSpec kRemote = {
    .typeName = "Remote", .abstract = "Manage the project's remotes.", .subcommands = kRemoteChildren};
inline constexpr cli::CommandSpec kInternal = {
    .typeName = "Internal", .abstract = "Not shown.", .shouldDisplay = false};
inline constexpr const cli::CommandSpec* kRichChildren[] = {&kBuild, &kRemote, &kInternal};
inline constexpr cli::CommandSpec kRich = {.typeName = "Rich",
                                           .abstract = "A tree with every completion kind.",
                                           .subcommands = kRichChildren,
                                           .arguments = kRichArguments};

// hostile: quotes, backslashes, command substitutions, backquotes, colons, brackets, braces, globs
// and newlines in every text. Each injection would create a file named pwned-* in the working
// directory.
#define HOSTILE_TEXT(tag)                                                                                    \
  "it's \"q\" \\ $(touch pwned-" tag ") `touch pwned-" tag "b` a:b [x] {c,d} * ~ %F\nnext; touch pwned-" tag \
  "c"

inline constexpr cli::NameRequest kHostileNames[] = {
    cli::NameRequest::customShort("'"), cli::NameRequest::customLong("x$(touch pwned-long):[y]"),
    cli::NameRequest::customLong("d\"q`touch pwned-dash`", true)};
inline constexpr cli::NameRequest kHostileFlagNames[] = {
    cli::NameRequest::customLong("f'lag$(touch pwned-flag)")};
inline constexpr std::string_view kHostileValues[] = {
    "plain",       "two words", "it's", "$(touch pwned-value)", "a:b\\c", "`touch pwned-tick`",
    "line\nbreak", "*",         "{e,f}"};
inline constexpr std::string_view kHostileExtensions[] = {"j'son", "x(e:touch pwned-qualifier:)", "*"};

inline constexpr cli::ArgumentSpec kHostileLeafArguments[] = {
    {.key = "choice",
     .kind = cli::ArgumentKind::Option,
     .nameSpec = kHostileNames,
     .valueName = HOSTILE_TEXT("valuename"),
     .abstract = HOSTILE_TEXT("abstract"),
     .completion = cli::CompletionKind::list(kHostileValues)},
    {.key = "input",
     .kind = cli::ArgumentKind::Option,
     .abstract = HOSTILE_TEXT("input"),
     .completion = cli::CompletionKind::file(kHostileExtensions)},
    {.key = "run",
     .kind = cli::ArgumentKind::Option,
     .abstract = "The command runs: that is its purpose.",
     .completion = cli::CompletionKind::shellCommand("printf '%s\\n' 'ran:it' \"$(printf x)\"")},
    {.key = "ask",
     .kind = cli::ArgumentKind::Option,
     .completion = cli::CompletionKind::customCompletion(noCandidates)},
    {.key = "old",
     .kind = cli::ArgumentKind::Option,
     .completion = cli::CompletionKind::customDeprecated(noOldCandidates)},
    {.key = "flag",
     .kind = cli::ArgumentKind::Flag,
     .nameSpec = kHostileFlagNames,
     .abstract = HOSTILE_TEXT("flag")},
    {.key = "item",
     .kind = cli::ArgumentKind::Positional,
     .valueName = HOSTILE_TEXT("positional"),
     .completion = cli::CompletionKind::list(kHostileValues)},
};
inline constexpr cli::CommandSpec kHostileLeaf = {.typeName = "Leaf",
                                                  .commandName =
                                                      "le'af:$(touch pwned-leaf)\n`touch pwned-leafb`*",
                                                  .abstract = HOSTILE_TEXT("leaf"),
                                                  .arguments = kHostileLeafArguments};
inline constexpr cli::CommandSpec kHostilePlain = {.typeName = "Plain", .abstract = HOSTILE_TEXT("plain")};
inline constexpr const cli::CommandSpec* kHostileChildren[] = {&kHostileLeaf, &kHostilePlain};
inline constexpr cli::CommandSpec kHostile = {.typeName = "Hostile",
                                              .commandName = "ho'st\"$(touch pwned-root)\nile",
                                              .abstract = HOSTILE_TEXT("root"),
                                              .subcommands = kHostileChildren};
#undef HOSTILE_TEXT

// The definition of the bash or zsh function `name` in `script`, from its first line to its "}".
inline std::string functionText(const std::string& script, const std::string& name) {
  std::size_t start = script.find(name + "() {\n");
  while (start != std::string::npos && start > 0 && script[start - 1] != '\n')
    start = script.find(name + "() {\n", start + 1);
  if (start == std::string::npos) return "";
  std::size_t end = script.find("\n}\n", start);
  return script.substr(start, end == std::string::npos ? std::string::npos : end + 3 - start);
}

// The root of a tree of `names` below a root named `root`, each command without arguments or help
// names; the tree and its declarations are kept until the process ends.
inline const cli::CommandNode& namedTree(const std::string& root, const std::vector<std::string>& names) {
  static std::deque<std::string> texts;
  static std::deque<cli::CommandSpec> commands;
  static std::deque<std::vector<const cli::CommandSpec*>> childLists;
  std::vector<const cli::CommandSpec*>& children = childLists.emplace_back();
  for (const std::string& name : names) {
    const std::string& text = texts.emplace_back(name);
    children.push_back(&commands.emplace_back(cli::CommandSpec{.typeName = text, .commandName = text}));
  }
  const std::string& rootName = texts.emplace_back(root);
  const cli::CommandSpec& top =
      commands.emplace_back(cli::CommandSpec{.typeName = rootName,
                                             .commandName = rootName,
                                             .subcommands = children,
                                             .helpNames = std::span<const cli::NameRequest>{}});
  return testing_support::treeOf(top).root();
}

// The root of the resolved tree of `root`, as the generators receive it.
inline const cli::CommandNode& describedTree(const cli::CommandSpec& root) {
  return testing_support::nodeAt({&root});
}

} // namespace script_fixtures
