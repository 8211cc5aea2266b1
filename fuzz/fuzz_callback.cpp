// The completion call-back over arbitrary words, on a tree with every custom completion kind.
// Input: NUL-separated words; the first is CLI_SHELL ("\x01" for unset), the rest follow
// "---completion".
#include <optional>
#include <string>
#include <variant>

#include "cli/completion/callback.hpp"
#include "cli/completion/shell.hpp"
#include "fuzz/fuzz_input.hpp"

namespace {

// Returns what it was called with, so the candidates show the word count, index, prefix and caller
// version that were passed on. Three words, index 1, prefix "a" and no version give "3", "1", "a"
// and an empty string. It keeps no state, so it can't make two equal calls differ.
std::vector<std::string> echoCompletion(const std::vector<std::string>& words, int index,
                                        std::string_view prefix, const cairn::RequestingShell& caller) {
  return {std::to_string(words.size()), std::to_string(index), std::string(prefix),
          caller.version.value_or("")};
}
std::vector<std::string> echoWords(const std::vector<std::string>& words) {
  return words;
}

constexpr cairn::NameRequest kShortAndLong[] = {cairn::NameRequest::shortName(),
                                                cairn::NameRequest::longName()};
// Both subcommands below point to this one array, so a change here alters the arguments of each.
constexpr cairn::ArgumentSpec kLeafArguments[] = {
    {.key = "target",
     .kind = cairn::ArgumentKind::Option,
     .nameSpec = kShortAndLong,
     .completion = cairn::CompletionKind::customCompletion(echoCompletion)},
    {.key = "later",
     .kind = cairn::ArgumentKind::Option,
     .completion = cairn::CompletionKind::customAsync(echoCompletion)},
    {.key = "files",
     .kind = cairn::ArgumentKind::Positional,
     .isRepeating = true,
     .completion = cairn::CompletionKind::customDeprecated(echoWords)},
    {.key = "plain", .kind = cairn::ArgumentKind::Positional, .visibility = cairn::Visibility::Private},
};
constexpr cairn::CommandSpec kLeaf = {.typeName = "Leaf", .arguments = kLeafArguments};
constexpr std::string_view kLeafAliases[] = {"l"};
// The alias "l" belongs to this command, not to kLeaf, despite the name of the list.
constexpr cairn::CommandSpec kAliased = {
    .typeName = "Aliased", .aliases = kLeafAliases, .arguments = kLeafArguments};
constexpr const cairn::CommandSpec* kChildren[] = {&kLeaf, &kAliased};
constexpr cairn::CommandSpec kRoot = {.typeName = "Tool", .subcommands = kChildren};

// The tree is built on the first call and kept for the whole process, so the reference stays valid
// across inputs. If kRoot had a fault of definition, std::get would throw here.
const cairn::CommandTree& toolTree() {
  static const std::variant<cairn::CommandTree, cairn::DefinitionError> built =
      cairn::CommandTree::build(kRoot);
  return std::get<cairn::CommandTree>(built);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words = fuzz::splitWords(data, size);
  std::optional<std::string> shell;
  // splitWords gives at least one word even for empty input, so words[0] exists; an empty first
  // word sets the shell to an empty string. The bytes "zsh", NUL, "a" give the shell "zsh" and the
  // arguments "---completion" and "a".
  if (words[0] != "\x01") shell = words[0];
  std::vector<std::string> args{"---completion"};
  args.insert(args.end(), words.begin() + 1, words.end());
  // One word serves as both the shell's name and its version, so they are set or unset together.
  // The lambda holds shell by reference, so the environment must not outlive this call.
  cairn::Environment environment{[&](std::string_view name) -> std::optional<std::string> {
                                   return name == "CLI_SHELL" || name == "CLI_SHELL_VERSION" ? shell
                                                                                             : std::nullopt;
                                 },
                                 [] { return std::optional<long long>(); }};
  const cairn::CommandTree& tree = toolTree();

  cairn::ParseOutcome first = cairn::answerCompletionCallback(args, tree, environment);
  fuzz::require(first.path.size() == 1, "a call-back answers on the root's path");
  bool known = first.error.is<cairn::parse_error::CompletionScriptCustomResponse>() ||
               first.error.is<cairn::parse_error::InvalidState>() ||
               first.error.is<cairn::parse_error::InvalidOption>();
  fuzz::require(known, "a call-back gives candidates, invalidState or a splitting failure");
  cairn::ParseOutcome second = cairn::answerCompletionCallback(args, tree, environment);
  // This check must come before the comparison of texts, which dereferences the second response
  // without a null test.
  fuzz::require(first.error.kind.index() == second.error.kind.index(), "the same call gives the same kind");
  if (const auto* response = first.error.as<cairn::parse_error::CompletionScriptCustomResponse>()) {
    fuzz::require(response->text ==
                      second.error.as<cairn::parse_error::CompletionScriptCustomResponse>()->text,
                  "the same call gives the same candidates");
  }
  return 0;
}
