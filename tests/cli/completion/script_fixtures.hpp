// Command trees for the completion-script tests: the helper's shape, a tree with every completion
// kind and visibility, and a tree whose every text is hostile to the shells.
#pragma once

#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cairn/command.hpp"
#include "cli/completion/shell.hpp"
#include "cli/model/tree.hpp"
#include "tests/support/helper_shaped_tree.hpp"
#include "tests/support/tree_nodes.hpp"

namespace script_fixtures {

// Serves both the custom and the async kind. The script tests depend on the kind of completion,
// not on candidates, so returning none is enough.
inline std::vector<std::string> noCandidates(const std::vector<std::string>&, int, std::string_view,
                                             const cairn::RequestingShell&) {
  return {};
}
// The older callback form receives only the words, which is why generated scripts pass no cursor
// details for arguments that use it.
inline std::vector<std::string> noOldCandidates(const std::vector<std::string>&) {
  return {};
}

// helper: reload-launch-agent --service-identifier <service-identifier>.
using helper_shape::kHelper;
using helper_shape::kReload;

// rich: every completion kind, hidden and private arguments, a hidden subcommand, repeating
// options and positionals, and nesting three deep.
inline constexpr cairn::NameRequest kShortAndLong[] = {cairn::NameRequest::shortName(),
                                                       cairn::NameRequest::longName()};
// Deliberately not in alphabetical order, so a script that sorted the values would differ from the
// expected "red green blue".
inline constexpr std::string_view kColors[] = {"red", "green", "blue"};
// Extensions are given without a dot; the generated pattern supplies it, as in `*.$exts`.
inline constexpr std::string_view kDataExtensions[] = {"json", "yaml"};
inline constexpr std::string_view kSourceExtensions[] = {"c", "h"};
inline constexpr std::string_view kConfigExtensions[] = {"toml"};
// These values and the next ones belong to a private and a hidden argument, so they are not
// offered in the scripts.
inline constexpr std::string_view kTokens[] = {"alpha", "beta"};
inline constexpr std::string_view kExtras[] = {"one", "two"};
inline constexpr std::string_view kRemoteNames[] = {"origin", "upstream"};

// An argument without `nameSpec` takes its long name from its key, so `outDir` becomes --out-dir.
// `verbose` has to stay first, because a callback test picks it by index. `log` has no abstract,
// to show a line without a description, and the texts with brackets and apostrophes exercise
// quoting in otherwise ordinary input. `tag` and `exclude` both repeat and differ in their parsing
// strategy.
inline constexpr cairn::ArgumentSpec kRichArguments[] = {
    {.key = "verbose", .kind = cairn::ArgumentKind::Flag, .nameSpec = kShortAndLong, .abstract = "Say more."},
    {.key = "debug",
     .kind = cairn::ArgumentKind::Flag,
     .abstract = "Print debug output; repeat for more.",
     .isOptional = true,
     .isRepeating = true},
    {.key = "secret",
     .kind = cairn::ArgumentKind::Flag,
     .abstract = "Hidden flag.",
     .visibility = cairn::Visibility::Hidden},
    {.key = "color",
     .kind = cairn::ArgumentKind::Option,
     .nameSpec = kShortAndLong,
     .abstract = "The color [of] the output.",
     .completion = cairn::CompletionKind::list(kColors)},
    {.key = "input",
     .kind = cairn::ArgumentKind::Option,
     .abstract = "A file to read.",
     .completion = cairn::CompletionKind::file(kDataExtensions)},
    {.key = "log", .kind = cairn::ArgumentKind::Option, .completion = cairn::CompletionKind::file()},
    {.key = "config",
     .kind = cairn::ArgumentKind::Option,
     .abstract = "A settings file.",
     .completion = cairn::CompletionKind::file(kConfigExtensions)},
    {.key = "outDir",
     .kind = cairn::ArgumentKind::Option,
     .valueName = "dir",
     .abstract = "Where to write.",
     .completion = cairn::CompletionKind::directory()},
    {.key = "format",
     .kind = cairn::ArgumentKind::Option,
     .abstract = "The output's format.",
     .completion = cairn::CompletionKind::shellCommand("printf '%s\\n' plain fancy")},
    {.key = "tag",
     .kind = cairn::ArgumentKind::Option,
     .abstract = "A tag; repeat for more.",
     .isRepeating = true},
    {.key = "exclude",
     .kind = cairn::ArgumentKind::Option,
     .abstract = "Everything up to the next option.",
     .isRepeating = true,
     .parsingStrategy = cairn::ParsingStrategy::UpToNextOption},
};

// The order matters: tests pick `target` and `files` by their indexes 4 and 6. The hidden `extra`
// stands between those two positionals on purpose, so that numbering with and without hidden
// arguments gives different results.
inline constexpr cairn::ArgumentSpec kBuildArguments[] = {
    {.key = "word",
     .kind = cairn::ArgumentKind::Option,
     .abstract = "Computed by the program.",
     .completion = cairn::CompletionKind::customCompletion(noCandidates)},
    {.key = "fetched",
     .kind = cairn::ArgumentKind::Option,
     .abstract = "Computed later.",
     .completion = cairn::CompletionKind::customAsync(noCandidates)},
    {.key = "legacy",
     .kind = cairn::ArgumentKind::Option,
     .abstract = "Computed the old way.",
     .completion = cairn::CompletionKind::customDeprecated(noOldCandidates)},
    {.key = "internalToken",
     .kind = cairn::ArgumentKind::Option,
     .visibility = cairn::Visibility::Private,
     .completion = cairn::CompletionKind::list(kTokens)},
    {.key = "target",
     .kind = cairn::ArgumentKind::Positional,
     .abstract = "What to build.",
     .completion = cairn::CompletionKind::customCompletion(noCandidates)},
    {.key = "extra",
     .kind = cairn::ArgumentKind::Positional,
     .visibility = cairn::Visibility::Hidden,
     .completion = cairn::CompletionKind::list(kExtras)},
    {.key = "files",
     .kind = cairn::ArgumentKind::Positional,
     .isOptional = true,
     .isRepeating = true,
     .completion = cairn::CompletionKind::file(kSourceExtensions)},
};
inline constexpr cairn::CommandSpec kBuild = {
    .typeName = "Build", .abstract = "Build a target.", .arguments = kBuildArguments};

// The option comes before the positional, so `url` is argument 1 of the command but still
// positional 0.
inline constexpr cairn::ArgumentSpec kAddArguments[] = {
    {.key = "name",
     .kind = cairn::ArgumentKind::Option,
     .abstract = "The remote's name.",
     .completion = cairn::CompletionKind::list(kRemoteNames)},
    {.key = "url",
     .kind = cairn::ArgumentKind::Positional,
     .completion = cairn::CompletionKind::customDeprecated(noOldCandidates)},
};
inline constexpr cairn::CommandSpec kAdd = {
    .typeName = "Add", .abstract = "Add a remote.", .arguments = kAddArguments};
// This level puts `add` three deep, so scripts and callback words have to carry a path of more
// than one command below the root.
inline constexpr const cairn::CommandSpec* kRemoteChildren[] = {&kAdd};
inline constexpr cairn::CommandSpec kRemote = {
    .typeName = "Remote", .abstract = "Manage the project's remotes.", .subcommands = kRemoteChildren};
// Stays in the tree but is not displayed, so scripts must leave out its name and its abstract.
inline constexpr cairn::CommandSpec kInternal = {
    .typeName = "Internal", .abstract = "Not shown.", .shouldDisplay = false};
// Tests reach `build` as child 0 and `remote` as child 1, so new commands belong after them.
inline constexpr const cairn::CommandSpec* kRichChildren[] = {&kBuild, &kRemote, &kInternal};
inline constexpr cairn::CommandSpec kRich = {.typeName = "Rich",
                                             .abstract = "A tree with every completion kind.",
                                             .subcommands = kRichChildren,
                                             .arguments = kRichArguments};

// hostile: quotes, backslashes, command substitutions, backquotes, colons, brackets, braces, globs
// and newlines in every text. Each injection would create a file named pwned-* in the working
// directory.
#define HOSTILE_TEXT(tag)                                                                                    \
  "it's \"q\" \\ $(touch pwned-" tag ") `touch pwned-" tag "b` a:b [x] {c,d} * ~ %F\nnext; touch pwned-" tag \
  "c"

// Names are harder to place than descriptions, because scripts use them both as words to complete
// and as patterns to compare with. The first is a lone quote, and the others mix substitutions
// with colons, brackets and a double quote.
inline constexpr cairn::NameRequest kHostileNames[] = {
    cairn::NameRequest::customShort("'"), cairn::NameRequest::customLong("x$(touch pwned-long):[y]"),
    cairn::NameRequest::customLong("d\"q`touch pwned-dash`", true)};
inline constexpr cairn::NameRequest kHostileFlagNames[] = {
    cairn::NameRequest::customLong("f'lag$(touch pwned-flag)")};
// "plain" is the control that needs no quoting. The others each bring a different hazard: word
// splitting, a quote, both forms of command substitution, a colon with a backslash, a newline, a
// glob and a brace expansion.
inline constexpr std::string_view kHostileValues[] = {
    "plain",       "two words", "it's", "$(touch pwned-value)", "a:b\\c", "`touch pwned-tick`",
    "line\nbreak", "*",         "{e,f}"};
// Extensions end up next to a glob, where more than quotes matters: in zsh, "(e:...:)" after a
// pattern is a qualifier that runs its text as code, and "*" would match every extension.
inline constexpr std::string_view kHostileExtensions[] = {"j'son", "x(e:touch pwned-qualifier:)", "*"};

// Each tag gives three file names, so a stray file tells which text was run and how: for "leaf",
// pwned-leaf comes from $(...), pwned-leafb from the backquotes and pwned-leafc from the line
// after the newline. `run` is the exception, since its command is meant to be executed: its
// quotes, colon and substitution must reach the shell intact, and in bash it prints "ran:it" and
// "x". `ask` and `old` have simple names, but their callback words still include the leaf's
// difficult command name.
inline constexpr cairn::ArgumentSpec kHostileLeafArguments[] = {
    {.key = "choice",
     .kind = cairn::ArgumentKind::Option,
     .nameSpec = kHostileNames,
     .valueName = HOSTILE_TEXT("valuename"),
     .abstract = HOSTILE_TEXT("abstract"),
     .completion = cairn::CompletionKind::list(kHostileValues)},
    {.key = "input",
     .kind = cairn::ArgumentKind::Option,
     .abstract = HOSTILE_TEXT("input"),
     .completion = cairn::CompletionKind::file(kHostileExtensions)},
    {.key = "run",
     .kind = cairn::ArgumentKind::Option,
     .abstract = "The command runs: that is its purpose.",
     .completion = cairn::CompletionKind::shellCommand("printf '%s\\n' 'ran:it' \"$(printf x)\"")},
    {.key = "ask",
     .kind = cairn::ArgumentKind::Option,
     .completion = cairn::CompletionKind::customCompletion(noCandidates)},
    {.key = "old",
     .kind = cairn::ArgumentKind::Option,
     .completion = cairn::CompletionKind::customDeprecated(noOldCandidates)},
    {.key = "flag",
     .kind = cairn::ArgumentKind::Flag,
     .nameSpec = kHostileFlagNames,
     .abstract = HOSTILE_TEXT("flag")},
    {.key = "item",
     .kind = cairn::ArgumentKind::Positional,
     .valueName = HOSTILE_TEXT("positional"),
     .completion = cairn::CompletionKind::list(kHostileValues)},
};
// The command name is used in case patterns, callback words and function names, so it combines a
// quote, a colon, a newline and a glob.
inline constexpr cairn::CommandSpec kHostileLeaf = {.typeName = "Leaf",
                                                    .commandName =
                                                        "le'af:$(touch pwned-leaf)\n`touch pwned-leafb`*",
                                                    .abstract = HOSTILE_TEXT("leaf"),
                                                    .arguments = kHostileLeafArguments};
// An ordinary name with a difficult abstract, which separates description quoting from name
// quoting.
inline constexpr cairn::CommandSpec kHostilePlain = {.typeName = "Plain", .abstract = HOSTILE_TEXT("plain")};
inline constexpr const cairn::CommandSpec* kHostileChildren[] = {&kHostileLeaf, &kHostilePlain};
// The root's name also goes into the prefix of the script's functions, where it is written in hex
// because it is not a plain name.
inline constexpr cairn::CommandSpec kHostile = {.typeName = "Hostile",
                                                .commandName = "ho'st\"$(touch pwned-root)\nile",
                                                .abstract = HOSTILE_TEXT("root"),
                                                .subcommands = kHostileChildren};
#undef HOSTILE_TEXT

// The definition of the bash or zsh function `name` in `script`, from its first line to its "}".
inline std::string functionText(const std::string& script, const std::string& name) {
  // The loop rejects matches that do not begin a line: looking for "_helper" would otherwise stop
  // inside "__helper() {". A match at index 0 has no character before it and is accepted.
  std::size_t start = script.find(name + "() {\n");
  while (start != std::string::npos && start > 0 && script[start - 1] != '\n')
    start = script.find(name + "() {\n", start + 1);
  if (start == std::string::npos) return "";
  // Only a "}" alone in the first column ends the function, so indented braces of inner blocks are
  // passed over. The 3 takes in "\n}\n": for "f() {\n  x\n}\n" end is 9 and all 12 characters are
  // returned. Without such a line the rest of the script is returned.
  std::size_t end = script.find("\n}\n", start);
  return script.substr(start, end == std::string::npos ? std::string::npos : end + 3 - start);
}

// The root of a tree of `names` below a root named `root`, each command without arguments or help
// names; the tree and its declarations are kept until the process ends.
inline const cairn::CommandNode& namedTree(const std::string& root, const std::vector<std::string>& names) {
  // Declarations hold views and pointers into these containers, so elements must not move. A deque
  // keeps its elements in place when one is added at the end; a vector could relocate them and
  // leave earlier trees dangling. Every call adds new entries and removes none.
  static std::deque<std::string> texts;
  static std::deque<cairn::CommandSpec> commands;
  static std::deque<std::vector<const cairn::CommandSpec*>> childLists;
  std::vector<const cairn::CommandSpec*>& children = childLists.emplace_back();
  for (const std::string& name : names) {
    // The name is copied first, because the caller's vector may be gone while the tree is still in
    // use.
    const std::string& text = texts.emplace_back(name);
    children.push_back(&commands.emplace_back(cairn::CommandSpec{.typeName = text, .commandName = text}));
  }
  const std::string& rootName = texts.emplace_back(root);
  // Built after the loop because `subcommands` refers to the elements of `children`, which a later
  // `push_back` could move. The empty `helpNames` is set explicitly, on the root only.
  const cairn::CommandSpec& top =
      commands.emplace_back(cairn::CommandSpec{.typeName = rootName,
                                               .commandName = rootName,
                                               .subcommands = children,
                                               .helpNames = std::span<const cairn::NameRequest>{}});
  return testing_support::treeOf(top).root();
}

// The root of the resolved tree of `root`, as the generators receive it.
inline const cairn::CommandNode& describedTree(const cairn::CommandSpec& root) {
  // A path of one command names the root itself; tests that need a descendant call `nodeAt` with
  // the full path.
  return testing_support::nodeAt({&root});
}

} // namespace script_fixtures
