// The runs of the helper's commands.
#pragma once

#include <optional>

#include "cli/exit/outcome.hpp"
#include "cli/parse/parse_error.hpp"

namespace app {

// Runs the selected command: nothing when it succeeds, else what it raised.
// `helper` alone asks for its own help; the built-in `help` command asks for the help of the path
// it carries; `reload-launch-agent` restarts the launch agent.
std::optional<cli::Outcome> run(const cli::CommandInstance& instance);

} // namespace app
