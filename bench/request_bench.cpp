// Micro-benchmarks of whole requests inside one process: the entry point's road from the argument
// vector to the bytes that the exit routine writes (parse, run of a help request, classification
// and rendering), for the requests that bench/run.sh compares against its floor programs.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/request_fixture.hpp"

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
      for (auto _ : state) {
        cairn::RenderedOutcome rendered = bench::respondTo(r->args);
        benchmark::DoNotOptimize(rendered);
      }
    });
  }
  return true;
}();

} // namespace
