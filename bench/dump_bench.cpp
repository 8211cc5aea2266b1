// Micro-benchmarks of the JSON help dump of the root and of the subcommand.
#include <benchmark/benchmark.h>

#include <string>

#include "app/command_tree.hpp"
#include "bench/request_fixture.hpp"
#include "cli/dump/json_dump.hpp"

namespace {

void dumpPath(benchmark::State& state, const cairn::CommandSpec* command) {
  const cairn::CommandNode& node = *bench::helperTree().nodeOf(*command);
  for (auto _ : state) {
    std::string text = cairn::renderHelpDump(node);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK_CAPTURE(dumpPath, helper, &app::kHelper)->Name("HelpDump/helper");
BENCHMARK_CAPTURE(dumpPath, reload, &app::kReloadLaunchAgent)->Name("HelpDump/reload-launch-agent");

} // namespace
