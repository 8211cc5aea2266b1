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

void renderOutcome(benchmark::State& state, const cli::Outcome& outcome) {
  const cli::CommandTree& tree = bench::helperTree();
  const cli::Environment& environment = bench::pinnedEnvironment();
  for (auto _ : state) {
    cli::RenderedOutcome rendered = cli::renderOutcome(outcome, tree, environment);
    benchmark::DoNotOptimize(rendered);
  }
}

const bool kRegistered = [] {
  for (const bench::CommandLine& line : bench::errorCommandLines()) {
    cli::Outcome outcome = bench::outcomeOf(line.args);
    benchmark::RegisterBenchmark(("ErrorText/" + std::string(line.name)).c_str(),
                                 [outcome](benchmark::State& state) { renderOutcome(state, outcome); });
  }
  benchmark::RegisterBenchmark("ErrorText/reload-failed", [](benchmark::State& state) {
    renderOutcome(state, cli::CommandError{std::string(app::kRestartFailedMessage)});
  });
  benchmark::RegisterBenchmark("ErrorText/launch-failed", [](benchmark::State& state) {
    renderOutcome(state, cli::SystemError{ENOENT});
  });
  return true;
}();

} // namespace
