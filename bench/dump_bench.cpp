// Micro-benchmarks of the JSON help dump of the root and of the subcommand, and of the
// description that it and the completion scripts are built from.
#include <benchmark/benchmark.h>

#include <string>

#include "app/command_tree.hpp"
#include "cli/dump/describe.hpp"
#include "cli/dump/json_dump.hpp"

namespace {

const cli::CommandPath kRoot = {&app::kHelper};
const cli::CommandPath kReload = {&app::kHelper, &app::kReloadLaunchAgent};

void describeRoot(benchmark::State& state) {
  for (auto _ : state) {
    cli::CommandDescription description = cli::describeTopCommand(kRoot);
    benchmark::DoNotOptimize(description);
  }
}
BENCHMARK(describeRoot)->Name("Describe/helper");

void dumpPath(benchmark::State& state, const cli::CommandPath& path) {
  for (auto _ : state) {
    std::string text = cli::renderHelpDump(path);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK_CAPTURE(dumpPath, helper, kRoot)->Name("HelpDump/helper");
BENCHMARK_CAPTURE(dumpPath, reload, kReload)->Name("HelpDump/reload-launch-agent");

} // namespace
