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

std::vector<std::string> echoCompletion(const std::vector<std::string>& words, int index,
                                        std::string_view prefix, const cli::RequestingShell& caller) {
  return {std::to_string(words.size()), std::to_string(index), std::string(prefix),
          caller.version.value_or("")};
}
std::vector<std::string> echoWords(const std::vector<std::string>& words) {
  return words;
}

constexpr cli::NameRequest kShortAndLong[] = {cli::NameRequest::shortName(), cli::NameRequest::longName()};
constexpr cli::ArgumentSpec kLeafArguments[] = {
    {.key = "target",
     .kind = cli::ArgumentKind::Option,
     .nameSpec = kShortAndLong,
     .completion = cli::CompletionKind::customCompletion(echoCompletion)},
    {.key = "later",
     .kind = cli::ArgumentKind::Option,
     .completion = cli::CompletionKind::customAsync(echoCompletion)},
    {.key = "files",
     .kind = cli::ArgumentKind::Positional,
     .isRepeating = true,
     .completion = cli::CompletionKind::customDeprecated(echoWords)},
    {.key = "plain", .kind = cli::ArgumentKind::Positional, .visibility = cli::Visibility::Private},
};
constexpr cli::CommandSpec kLeaf = {.typeName = "Leaf", .arguments = kLeafArguments};
constexpr std::string_view kLeafAliases[] = {"l"};
constexpr cli::CommandSpec kAliased = {
    .typeName = "Aliased", .aliases = kLeafAliases, .arguments = kLeafArguments};
constexpr const cli::CommandSpec* kChildren[] = {&kLeaf, &kAliased};
constexpr cli::CommandSpec kRoot = {.typeName = "Tool", .subcommands = kChildren};

const cli::CommandTree& toolTree() {
  static const std::variant<cli::CommandTree, cli::DefinitionError> built = cli::CommandTree::build(kRoot);
  return std::get<cli::CommandTree>(built);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words = fuzz::splitWords(data, size);
  std::optional<std::string> shell;
  if (words[0] != "\x01") shell = words[0];
  std::vector<std::string> args{"---completion"};
  args.insert(args.end(), words.begin() + 1, words.end());
  cli::Environment environment{[&](std::string_view name) -> std::optional<std::string> {
                                 return name == "CLI_SHELL" || name == "CLI_SHELL_VERSION" ? shell
                                                                                           : std::nullopt;
                               },
                               [] { return std::optional<long long>(); }};
  const cli::CommandTree& tree = toolTree();

  cli::ParseOutcome first = cli::answerCompletionCallback(args, tree, environment);
  fuzz::require(first.path.size() == 1, "a call-back answers on the root's path");
  bool known = first.error.is<cli::parse_error::CompletionScriptCustomResponse>() ||
               first.error.is<cli::parse_error::InvalidState>() ||
               first.error.is<cli::parse_error::InvalidOption>();
  fuzz::require(known, "a call-back gives candidates, invalidState or a splitting failure");
  cli::ParseOutcome second = cli::answerCompletionCallback(args, tree, environment);
  fuzz::require(first.error.kind.index() == second.error.kind.index(), "the same call gives the same kind");
  if (const auto* response = first.error.as<cli::parse_error::CompletionScriptCustomResponse>()) {
    fuzz::require(response->text == second.error.as<cli::parse_error::CompletionScriptCustomResponse>()->text,
                  "the same call gives the same candidates");
  }
  return 0;
}
