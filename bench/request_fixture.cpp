// The fixture of the micro-benchmarks.
#include "bench/request_fixture.hpp"

#include <cstdlib>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "app/command_tree.hpp"
#include "app/launchctl_runner.hpp"
#include "app/process_runner.hpp"
#include "cli/entry/command_line.hpp"
#include "cli/parse/parser.hpp"

namespace bench {

// Supplies the benchmarks with fixed inputs and with two roads through the helper inside one
// process. One road parses and, where parsing yields a command, runs it, stopping at the outcome;
// the other goes on to the rendered result. Both share one tree, one environment and one launchctl
// runner whose process runner aborts. These are function-local statics, built on first use, so
// benchmarks that register during static initialisation in other source files can use them
// regardless of initialisation order.
const cairn::CommandTree& helperTree() {
  static const cairn::CommandTree tree = [] {
    auto built = cairn::CommandTree::build(app::kHelper);
    // The build gives either a tree or something else, and without a tree there is nothing to
    // measure, so the program stops here.
    if (!std::holds_alternative<cairn::CommandTree>(built)) std::abort();
    return std::get<cairn::CommandTree>(std::move(built));
  }();
  return tree;
}

const cairn::Environment& pinnedEnvironment() {
  static const cairn::Environment environment{
      [](std::string_view) -> std::optional<std::string> { return std::nullopt; },
      []() -> std::optional<long long> { return std::nullopt; },
  };
  return environment;
}

const std::vector<CommandLine>& commonCommandLines() {
  // The rows must stay in place for the life of the program, since benchmarks keep pointers to
  // their argument vectors.
  static const std::vector<CommandLine> lines = {
      {"alone", {}},
      {"help-flag", {"--help"}},
      {"reload", {"reload-launch-agent", "--service-identifier", "com.example.agent"}},
      {"reload-attached", {"reload-launch-agent", "--service-identifier=com.example.agent"}},
      {"reload-help", {"reload-launch-agent", "-h"}},
      {"help-command", {"help", "reload-launch-agent"}},
      {"missing-option", {"reload-launch-agent"}},
      {"dump", {"--experimental-dump-help"}},
      {"completion-script", {"--generate-completion-script", "bash"}},
  };
  return lines;
}

const std::vector<CommandLine>& errorCommandLines() {
  // Each line here has to end in an outcome, because outcomeOf aborts when a run raises nothing.
  // The misspelt words are the errors themselves: with "relaod" put right, unknown-subcommand
  // would be the same line as missing-option.
  static const std::vector<CommandLine> lines = {
      {"missing-option", {"reload-launch-agent"}},
      {"missing-value", {"reload-launch-agent", "--service-identifier"}},
      {"unknown-option", {"reload-launch-agent", "--service-identifier", "x", "--bogus"}},
      {"did-you-mean", {"reload-launch-agent", "--service-identifier", "x", "--service-identifer", "y"}},
      {"extra-values", {"reload-launch-agent", "--service-identifier", "x", "a", "b"}},
      {"unknown-subcommand", {"relaod-launch-agent"}},
      {"unsupported-shell", {"--generate-completion-script", "foo"}},
  };
  return lines;
}

namespace {

// Aborts: the reload is not part of the in-process benchmarks.
class NoProcesses final : public app::ProcessRunner {
public:
  app::ProcessEnd run(std::string_view, std::span<const std::string_view>,
                      std::span<const std::string_view>) override {
    std::abort();
  }
};

const app::LaunchctlRunner& launchctlWithoutProcesses() {
  // Declared before the runner that is constructed on it, and therefore destroyed after it.
  static NoProcesses processes;
  // The path is a placeholder: any attempt to start it ends in NoProcesses::run, which aborts
  // before the path is used.
  static const app::LaunchctlRunner launchctl(processes, "/nonexistent/launchctl");
  return launchctl;
}

} // namespace

std::optional<cairn::Outcome> runWithoutReload(const cairn::CommandInstance& instance,
                                               const cairn::Environment& environment) {
  // Passes on a copy, so the caller's instance is left as it was.
  return cairn::runSelectedCommand(cairn::CommandInstance(instance), environment,
                                   cairn::ProgramContext::of(launchctlWithoutProcesses()));
}

cairn::Outcome outcomeOf(const std::vector<std::string>& args) {
  cairn::ParseResult parsed = cairn::parse(args, helperTree());
  // Parsing may already settle the matter, as for a missing option; the outcome is then moved out
  // and nothing is run.
  if (auto* outcome = std::get_if<cairn::ParseOutcome>(&parsed)) return std::move(*outcome);
  std::optional<cairn::Outcome> raised =
      runWithoutReload(std::get<cairn::CommandInstance>(parsed), pinnedEnvironment());
  // A run that raises nothing leaves no outcome to return, so such a command line does not belong
  // in these benchmarks.
  if (!raised) std::abort();
  return std::move(*raised);
}

// Unlike outcomeOf, this leaves parsing, running and rendering to the entry layer's own function,
// so the timing covers them together.
cairn::RenderedOutcome respondTo(const std::vector<std::string>& args) {
  return cairn::respond(args, helperTree(), pinnedEnvironment(),
                        cairn::ProgramContext::of(launchctlWithoutProcesses()));
}

} // namespace bench
