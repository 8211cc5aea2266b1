// Micro-benchmarks of the failure texts: each command-line error and the reload's own errors,
// from the outcome to the text the exit routine writes.
#include <benchmark/benchmark.h>

#include <cerrno>
#include <string>
#include <vector>

#include "app/launchctl_runner.hpp"
#include "bench/request_fixture.hpp"
#include "cli/exit/exit.hpp"

namespace {

// Times the step from a finished outcome to its rendered text. Registration happens during static
// initialisation: the command lines are parsed there, outside the timed loop, and their outcomes
// are kept for the benchmark bodies, which run later.
void renderOutcome(benchmark::State& state, const cairn::Outcome& outcome) {
  const cairn::CommandTree& tree = bench::helperTree();
  const cairn::Environment& environment = bench::pinnedEnvironment();
  for (auto _ : state) {
    cairn::RenderedOutcome rendered = cairn::renderOutcome(outcome, tree, environment);
    benchmark::DoNotOptimize(rendered);
  }
}

const bool kRegistered = [] {
  for (const bench::CommandLine& line : bench::errorCommandLines()) {
    cairn::Outcome outcome = bench::outcomeOf(line.args);
    // The outcome is captured by value because the body runs after this loop has ended and its
    // local is gone.
    benchmark::RegisterBenchmark(("ErrorText/" + std::string(line.name)).c_str(),
                                 [outcome](benchmark::State& state) { renderOutcome(state, outcome); });
  }
  // This outcome and the next are built by hand, since they stem from running the tool, which the
  // fixture's process runner answers by aborting.
  benchmark::RegisterBenchmark("ErrorText/reload-failed", [](benchmark::State& state) {
    renderOutcome(state, cairn::CommandError{std::string(app::kRestartFailedMessage)});
  });
  benchmark::RegisterBenchmark("ErrorText/launch-failed", [](benchmark::State& state) {
    renderOutcome(state, cairn::SystemError{ENOENT});
  });
  return true;
}();

} // namespace
