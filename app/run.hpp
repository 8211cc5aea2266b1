// The runs of the helper's commands, and the helper's whole life as a process.
#pragma once

#include <optional>
#include <string_view>

#include "cairn/invocation.hpp"
#include "cairn/outcome.hpp"

namespace app {

// The run of `reload-launch-agent`: restarts the launch agent of the service identifier, in the
// home folder that the call's environment leads to, through the `LaunchctlRunner` that is the
// program context (`reloadLaunchAgent`). Without that context, or without the identifier, which
// parsing rules out, it reports the layer's internal error or the missing argument; no tool is
// started then.
std::optional<cairn::Outcome> reloadLaunchAgentRun(const cairn::Invocation& call);

// The helper as a process: answers `argv` in the process's environment, starting the launchd
// control tool at `launchctlPath` as a child process, and ends the process.
[[noreturn]] void runHelper(int argc, char** argv, std::string_view launchctlPath);

} // namespace app
