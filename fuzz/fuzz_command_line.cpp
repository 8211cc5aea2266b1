// The whole path from an argument vector and an environment to the rendered outcome.
// Input: NUL-separated words; the first four are COLUMNS, LINES, SHELL and CLI_SHELL ("\x01" for
// unset), the rest is the argument vector.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "app/command_tree.hpp"
#include "app/run.hpp"
#include "cli/completion/callback.hpp"
#include "cli/completion/shell.hpp"
#include "cli/exit/exit.hpp"
#include "cli/parse/parser.hpp"
#include "fuzz/fuzz_input.hpp"

namespace {

struct Rendered {
  int status;
  bool toStandardOutput;
  std::string text;
  bool operator==(const Rendered&) const = default;
};

const cli::ParseTree& helperTree() {
  static const std::variant<cli::ParseTree, cli::DefinitionError> built = cli::ParseTree::build(app::kHelper);
  return std::get<cli::ParseTree>(built);
}

Rendered renderOnce(const std::vector<std::string>& words) {
  // The requesting shell is process-wide; each request starts without one, as a process does.
  cli::setRequestingShell(std::nullopt);
  cli::setRequestingShellVersion(std::nullopt);
  auto variable = [&](std::string_view name) -> std::optional<std::string> {
    std::size_t at = name == "COLUMNS"     ? 0
                     : name == "LINES"     ? 1
                     : name == "SHELL"     ? 2
                     : name == "CLI_SHELL" ? 3
                                           : 9;
    if (at >= words.size() || words[at] == "\x01") return std::nullopt;
    return words[at];
  };
  cli::Environment environment{variable, [] { return std::optional<long long>(); }};
  std::vector<std::string> args(words.size() > 4 ? words.begin() + 4 : words.end(), words.end());

  const cli::ParseTree& tree = helperTree();
  cli::ParseResult parsed = cli::parse(args, tree, [&](std::span<const std::string> callbackWords) {
    return cli::answerCompletionCallback(callbackWords, tree, environment);
  });
  std::optional<cli::Outcome> outcome;
  if (auto* failed = std::get_if<cli::ParseOutcome>(&parsed)) {
    outcome = *failed;
  } else {
    const auto& instance = std::get<cli::CommandInstance>(parsed);
    if (!instance.helpRequest && !instance.path.empty() && instance.path.back() == &app::kReloadLaunchAgent) {
      // The reload runs launchctl; reaching it with an identifier is the outcome here.
      const std::string* identifier = instance.values.text("serviceIdentifier");
      fuzz::require(identifier != nullptr, "a reload always has its identifier");
      fuzz::require(identifier->find('/') == std::string::npos, "a reload never gets an identifier with '/'");
    } else {
      outcome = app::run(instance);
    }
  }
  if (!outcome) return {0, true, ""};
  cli::ExitMessage message = cli::makeExitMessage(*outcome, tree, environment);
  return {message.exitStatus(), message.toStandardOutput(), cli::renderExitMessage(message)};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words = fuzz::splitWords(data, size);
  Rendered first = renderOnce(words);
  fuzz::require(first.status == 0 || first.status == 1 || first.status == 64, "status is 0, 1 or 64");
  fuzz::require(first.toStandardOutput == (first.status == 0),
                "help kind on standard output, failures on standard error");
  if (first.toStandardOutput) {
    // A help screen may end with its last entry's line feed, never with a blank line.
    fuzz::require(!first.text.ends_with("\n\n"), "a help text ends in at most one newline of its own");
  } else {
    fuzz::require(!first.text.empty(), "a failure always says what failed");
    fuzz::require(first.text.back() != '\n', "a failure text ends without a newline of its own");
  }
  fuzz::require(renderOnce(words) == first, "the same input gives the same output");
  return 0;
}
