// Micro-benchmarks of the completion script for each shell, from the command tree to the text.
#include <benchmark/benchmark.h>

#include <string>

#include "app/command_tree.hpp"
#include "bench/request_fixture.hpp"
#include "cli/completion/completion_script.hpp"
#include "cli/dump/describe.hpp"

namespace {

void script(benchmark::State& state, cli::Shell shell) {
  const cli::CommandNode& root = bench::helperTree().root();
  for (auto _ : state) {
    std::string text = cli::completionScript(shell, cli::describeTopCommand(root));
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK_CAPTURE(script, bash, cli::Shell::Bash)->Name("CompletionScript/bash");
BENCHMARK_CAPTURE(script, zsh, cli::Shell::Zsh)->Name("CompletionScript/zsh");
BENCHMARK_CAPTURE(script, fish, cli::Shell::Fish)->Name("CompletionScript/fish");

} // namespace
