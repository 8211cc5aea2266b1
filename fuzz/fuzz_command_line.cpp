// The whole path from an argument vector and an environment to the rendered outcome.
// Input: NUL-separated words; the first four are COLUMNS, LINES, SHELL and CLI_SHELL ("\x01" for
// unset), the rest is the argument vector.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "app/command_tree.hpp"
#include "app/launchctl_runner.hpp"
#include "app/process_runner.hpp"
#include "cli/completion/shell.hpp"
#include "cli/entry/command_line.hpp"
#include "fuzz/fuzz_input.hpp"

namespace {

const cairn::CommandTree& helperTree() {
  static const std::variant<cairn::CommandTree, cairn::DefinitionError> built =
      cairn::CommandTree::build(app::kHelper);
  return std::get<cairn::CommandTree>(built);
}

// The reload is checked where it would start launchctl; no process is ever started.
class NoProcesses final : public app::ProcessRunner {
public:
  app::ProcessEnd run(std::string_view, std::span<const std::string_view>,
                      std::span<const std::string_view>) override {
    fuzz::require(false, "a reload is never run here");
    return {};
  }
};

std::optional<cairn::Outcome> runChecked(const cairn::CommandInstance& instance,
                                         const cairn::Environment& environment) {
  if (!instance.path.empty() && instance.path.back()->declaration == &app::kReloadLaunchAgent) {
    // The reload runs launchctl; reaching it with an identifier is the outcome here.
    const std::optional<std::string_view> identifier = instance.values.get(app::kServiceIdentifier);
    fuzz::require(identifier.has_value(), "a reload always has its identifier");
    fuzz::require(identifier->find('/') == std::string_view::npos,
                  "a reload never gets an identifier with '/'");
    return std::nullopt;
  }
  static NoProcesses processes;
  static const app::LaunchctlRunner launchctl(processes, "/nonexistent/launchctl");
  return cairn::runSelectedCommand(cairn::CommandInstance(instance), environment,
                                   cairn::ProgramContext::of(launchctl));
}

cairn::RenderedOutcome renderOnce(const std::vector<std::string>& words) {
  auto variable = [&](std::string_view name) -> std::optional<std::string> {
    std::size_t at = name == "COLUMNS"     ? 0
                     : name == "LINES"     ? 1
                     : name == "SHELL"     ? 2
                     : name == "CLI_SHELL" ? 3
                                           : 9;
    if (at >= words.size() || words[at] == "\x01") return std::nullopt;
    return words[at];
  };
  cairn::Environment environment{variable, [] { return std::optional<long long>(); }};
  std::vector<std::string> args(words.size() > 4 ? words.begin() + 4 : words.end(), words.end());
  return cairn::respond(args, helperTree(), runChecked, environment);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words = fuzz::splitWords(data, size);
  cairn::RenderedOutcome first = renderOnce(words);
  fuzz::require(first.status == 0 || first.status == 1 || first.status == 64, "status is 0, 1 or 64");
  const bool toStandardOutput = first.stream == cairn::OutputStream::StandardOutput;
  fuzz::require(toStandardOutput == (first.status == 0),
                "help kind on standard output, failures on standard error");
  fuzz::require(first.bytes.empty() || first.bytes.back() == '\n', "what is written ends with a newline");
  if (toStandardOutput) {
    // A help screen may end with its last entry's line feed, never with a blank line.
    fuzz::require(!first.bytes.ends_with("\n\n\n"), "a help text ends in at most one newline of its own");
  } else {
    fuzz::require(!first.bytes.empty(), "a failure always says what failed");
    fuzz::require(!first.bytes.ends_with("\n\n"), "a failure text ends without a newline of its own");
  }
  fuzz::require(renderOnce(words) == first, "the same input gives the same output");
  return 0;
}
