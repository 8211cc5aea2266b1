// The whole path from an argument vector and an environment to the rendered outcome.
// Input: NUL-separated words; the first four are COLUMNS, LINES, SHELL and CLI_SHELL ("\x01" for
// unset), the rest is the argument vector.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "app/command_tree.hpp"
#include "cli/completion/callback.hpp"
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

Rendered renderOnce(const std::vector<std::string>& words) {
  auto variable = [&](std::string_view name) -> std::optional<std::string> {
    std::size_t at = name == "COLUMNS" ? 0 : name == "LINES" ? 1 : name == "SHELL" ? 2 : name == "CLI_SHELL" ? 3 : 9;
    if (at >= words.size() || words[at] == "\x01") return std::nullopt;
    return words[at];
  };
  cli::Environment environment{variable, [] { return std::optional<long long>(); }};
  std::vector<std::string> args(words.size() > 4 ? words.begin() + 4 : words.end(), words.end());

  const cli::ParseTree& tree = std::get<cli::ParseTree>(cli::ParseTree::build(app::kHelper));
  cli::ParseResult parsed = cli::parse(args, tree, [&](std::span<const std::string> callbackWords) {
    return cli::answerCompletionCallback(callbackWords, tree, environment);
  });
  std::optional<cli::Outcome> outcome;
  if (auto* failed = std::get_if<cli::ParseOutcome>(&parsed)) {
    outcome = *failed;
  } else {
    const auto& instance = std::get<cli::CommandInstance>(parsed);
    if (instance.helpRequest) {
      outcome = cli::ParseOutcome{cli::ParseError::helpRequested(instance.helpRequest->level), instance.helpRequest->path};
    } else if (instance.path.back() == &app::kHelper) {
      outcome = cli::EarlyExit::helpRequest(&app::kHelper);
    }
    // The reload itself runs launchctl; its parse having succeeded is the outcome here.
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
  fuzz::require(first.toStandardOutput == (first.status == 0), "help kind on standard output, failures on standard error");
  if (!first.toStandardOutput) {
    fuzz::require(first.text.empty() || first.text.back() != '\n', "a failure text ends without a newline of its own");
  }
  fuzz::require(renderOnce(words) == first, "the same input gives the same output");
  return 0;
}
