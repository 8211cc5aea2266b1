// The runs of the helper's commands, and the helper's whole life as a process.
#pragma once

#include <optional>
#include <string_view>

#include "app/launchctl_runner.hpp"
#include "cairn/environment.hpp"
#include "cairn/outcome.hpp"
#include "cairn/parse_result.hpp"

namespace app {

// Runs the selected command: nothing when it succeeds, else what it raised.
// `helper` alone asks for its own help; `reload-launch-agent` restarts the launch agent of the home folder
// that `environment` leads to, through `launchctl`.
std::optional<cairn::Outcome> run(const cairn::CommandInstance& instance,
                                  const cairn::Environment& environment, const LaunchctlRunner& launchctl);

// The helper as a process: answers `argv` in the process's environment, starting the launchd
// control tool at `launchctlPath` as a child process, and ends the process.
[[noreturn]] void runHelper(int argc, char** argv, std::string_view launchctlPath);

} // namespace app
