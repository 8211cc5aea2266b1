// Micro-benchmarks of parsing: resolving the command tree, splitting the argument vector into
// tokens, and the whole parse of the common command lines.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/command_tree.hpp"
#include "bench/request_fixture.hpp"
#include "cli/parse/parser.hpp"
#include "cli/parse/tokenizer.hpp"

namespace {

// Times three stages of parsing separately: building the tree from the command specification,
// splitting arguments into tokens, and the whole parse against a ready tree. The build has a fixed
// benchmark, while the other two are registered per common command line during static
// initialisation. An iteration also pays for destroying its result, which goes out of scope inside
// the loop.
void buildCommandTree(benchmark::State& state) {
  for (auto _ : state) {
    auto built = cairn::CommandTree::build(app::kHelper);
    benchmark::DoNotOptimize(built);
  }
}
BENCHMARK(buildCommandTree)->Name("CommandTree/build");

const bool kRegistered = [] {
  for (const bench::CommandLine& line : bench::commonCommandLines()) {
    // Points into the fixture's static list, so it is still valid when the bodies run after
    // registration.
    const std::vector<std::string>* args = &line.args;
    benchmark::RegisterBenchmark(("Tokenize/" + std::string(line.name)).c_str(),
                                 [args](benchmark::State& state) {
                                   // The views are made before the loop, so that the split alone
                                   // is timed. They borrow the strings in the fixture's list and
                                   // copy no text.
                                   const std::vector<std::string_view> views(args->begin(), args->end());
                                   for (auto _ : state) {
                                     auto tokens = cairn::tokenize(views);
                                     benchmark::DoNotOptimize(tokens);
                                   }
                                 });
    benchmark::RegisterBenchmark(("Parse/" + std::string(line.name)).c_str(),
                                 [args](benchmark::State& state) {
                                   // Fetched before the loop: the first call to helperTree builds
                                   // the tree, and that cost would otherwise fall into the
                                   // measurement.
                                   const cairn::CommandTree& tree = bench::helperTree();
                                   for (auto _ : state) {
                                     // Lines that fail to parse, such as missing-option, are
                                     // measured like the others, as the result is never unpacked.
                                     cairn::ParseResult parsed = cairn::parse(*args, tree);
                                     benchmark::DoNotOptimize(parsed);
                                   }
                                 });
  }
  return true;
}();

} // namespace
