// The entry of a program built on the layer: from the argument vector and the command tree to the
// bytes written and the status the process ends with.
#pragma once

#include <functional>
#include <optional>

#include "cairn/command.hpp"
#include "cairn/environment.hpp"
#include "cairn/outcome.hpp"
#include "cairn/parse_result.hpp"
#include "cairn/rendered_outcome.hpp"

namespace cairn {

// A program's run of the command that a command line selected (help requests are the layer's own
// and never reach it): nothing when it succeeded, else what it raised. `environment` is the one the command
// line was parsed in.
using RunFunction =
    std::function<std::optional<Outcome>(const CommandInstance& instance, const Environment& environment)>;

// The whole life of a program: resolves the tree of `root` (a fault in its definition is
// reported before any argument is read), responds to the process's arguments in the process's
// environment, writes the response once and ends the process with its status. An exception that
// escapes (memory running out, say) ends in "<root's error label>: <what>" and status 1.
[[noreturn]] void runCommandLine(int argc, char** argv, const CommandSpec& root, const RunFunction& run);

} // namespace cairn
