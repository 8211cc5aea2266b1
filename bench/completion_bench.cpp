// Micro-benchmarks of the completion script for each shell: from the command tree to the text, and
// the writing alone, into a buffer that keeps its room.
#include <benchmark/benchmark.h>

#include <string>

#include "app/command_tree.hpp"
#include "bench/request_fixture.hpp"
#include "cli/completion/completion_script.hpp"

namespace {

void script(benchmark::State& state, cairn::Shell shell) {
  const cairn::CommandNode& root = bench::helperTree().root();
  for (auto _ : state) {
    std::string text = cairn::completionScript(shell, root);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK_CAPTURE(script, bash, cairn::Shell::Bash)->Name("CompletionScript/bash");
BENCHMARK_CAPTURE(script, zsh, cairn::Shell::Zsh)->Name("CompletionScript/zsh");
BENCHMARK_CAPTURE(script, fish, cairn::Shell::Fish)->Name("CompletionScript/fish");

void writing(benchmark::State& state, cairn::Shell shell) {
  const cairn::CommandNode& root = bench::helperTree().root();
  std::string text;
  for (auto _ : state) {
    text.clear();
    cairn::appendCompletionScript(text, shell, root);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK_CAPTURE(writing, bash, cairn::Shell::Bash)->Name("CompletionScriptWriting/bash");
BENCHMARK_CAPTURE(writing, zsh, cairn::Shell::Zsh)->Name("CompletionScriptWriting/zsh");
BENCHMARK_CAPTURE(writing, fish, cairn::Shell::Fish)->Name("CompletionScriptWriting/fish");

} // namespace
