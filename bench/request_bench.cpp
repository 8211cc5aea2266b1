// Micro-benchmarks of whole requests inside one process: from the argument vector to the text
// that the exit routine writes (parse tree, parse, run of a help request, classification and
// rendering), for the requests that bench/run.sh compares against its floor programs.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/request_fixture.hpp"
#include "cli/exit/exit.hpp"

namespace {

struct Request {
  const char* name;
  std::vector<std::string> args;
};

const std::vector<Request>& requests() {
  static const std::vector<Request> all = {
      {"help", {"--help"}},
      {"missing-option", {"reload-launch-agent"}},
      {"dump", {"--experimental-dump-help"}},
      {"bash", {"--generate-completion-script", "bash"}},
      {"zsh", {"--generate-completion-script", "zsh"}},
      {"fish", {"--generate-completion-script", "fish"}},
  };
  return all;
}

const bool kRegistered = [] {
  for (const Request& request : requests()) {
    const Request* r = &request;
    benchmark::RegisterBenchmark((std::string("Request/") + r->name).c_str(), [r](benchmark::State& state) {
      const cli::ParseTree& tree = bench::helperTree();
      const cli::Environment& environment = bench::pinnedEnvironment();
      for (auto _ : state) {
        std::string text = cli::renderExitMessage(cli::makeExitMessage(bench::outcomeOf(r->args), tree, environment));
        benchmark::DoNotOptimize(text);
      }
    });
  }
  return true;
}();

} // namespace
