// The one entry point of a program built on the layer: from the argument vector, the command tree
// and the program's run to the bytes written and the status the process ends with.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/exit/exit.hpp"
#include "cli/exit/outcome.hpp"
#include "cli/model/command.hpp"
#include "cli/model/environment.hpp"
#include "cli/model/tree.hpp"
#include "cli/parse/parse_result.hpp"

namespace cli {

// A program's run of the command that a command line selected (help requests are the layer's own
// and never reach it): nothing when it succeeded, else what it raised. `environment` is the one the command
// line was parsed in.
using RunFunction =
    std::function<std::optional<Outcome>(const CommandInstance& instance, const Environment& environment)>;

// The response to `args` (the words after the program path): parses them against `tree`,
// answering completion call-backs and help requests, runs the command they select through `run`,
// and renders what came of it. Ends no process, so tests and benchmarks can take the whole road in one.
RenderedOutcome respond(std::span<const std::string_view> args, const CommandTree& tree,
                        const RunFunction& run, const Environment& environment);
RenderedOutcome respond(std::span<const std::string> args, const CommandTree& tree, const RunFunction& run,
                        const Environment& environment);

// The whole life of a program: resolves the tree of `root` (a fault in its definition is
// reported before any argument is read), responds to the process's arguments in the process's
// environment, writes the response once and ends the process with its status. An exception that
// escapes (memory running out, say) ends in "<root's error label>: <what>" and status 1.
[[noreturn]] void runCommandLine(int argc, char** argv, const CommandSpec& root, const RunFunction& run);

} // namespace cli
