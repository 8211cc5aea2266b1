// The response to a command line in a given environment, for the layer's tests and benchmarks: the
// road of `runCommandLine` that ends no process.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cairn/entry.hpp"
#include "cairn/environment.hpp"
#include "cairn/rendered_outcome.hpp"
#include "cli/model/tree.hpp"

namespace cairn {

// The response to `args` (the words after the program path): parses them against `tree`,
// answering completion call-backs and help requests, runs the command they select through `run`,
// and renders what came of it. Ends no process, so tests and benchmarks can take the whole road in one.
RenderedOutcome respond(std::span<const std::string_view> args, const CommandTree& tree,
                        const RunFunction& run, const Environment& environment);
RenderedOutcome respond(std::span<const std::string> args, const CommandTree& tree, const RunFunction& run,
                        const Environment& environment);

} // namespace cairn
