// The response to a command line in a given environment, for the layer's tests and benchmarks: the
// road of `runCommandLine` that ends no process.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cairn/entry.hpp"
#include "cairn/environment.hpp"
#include "cairn/invocation.hpp"
#include "cairn/outcome.hpp"
#include "cairn/parse_result.hpp"
#include "cairn/rendered_outcome.hpp"
#include "cli/model/tree.hpp"

namespace cairn {

// A run that stands in for the declarations' runs (help requests are the layer's own and never
// reach it): nothing when it succeeded, else what it raised. `environment` is the one the command
// line was parsed in.
using RunFunction =
    std::function<std::optional<Outcome>(const CommandInstance& instance, const Environment& environment)>;

// What the run of the command that `instance` selected gives, called with an `Invocation` of
// `instance`, `environment` and `context`; a command without a run asks for its own help screen.
std::optional<Outcome> runSelectedCommand(CommandInstance&& instance, const Environment& environment,
                                          ProgramContext context);

// The response to `args` (the words after the program path): parses them against `tree`,
// answering completion call-backs and help requests, runs the command they select through `run`,
// and renders what came of it. Ends no process, so tests and benchmarks can take the whole road in one.
RenderedOutcome respond(std::span<const std::string_view> args, const CommandTree& tree,
                        const RunFunction& run, const Environment& environment);
RenderedOutcome respond(std::span<const std::string> args, const CommandTree& tree, const RunFunction& run,
                        const Environment& environment);
// The same, with the declarations' own runs (`runSelectedCommand`), as the program's entry does.
RenderedOutcome respond(std::span<const std::string_view> args, const CommandTree& tree,
                        const Environment& environment, ProgramContext context = {});
RenderedOutcome respond(std::span<const std::string> args, const CommandTree& tree,
                        const Environment& environment, ProgramContext context = {});

} // namespace cairn
