// The runs of the helper's commands.
#include "app/run.hpp"

#include <optional>
#include <string_view>

#include "app/command_tree.hpp"
#include "app/launchctl_runner.hpp"
#include "app/posix_process_runner.hpp"
#include "app/reload_launch_agent.hpp"
#include "cairn/entry.hpp"

namespace app {

// Joins the command line to the reload. The entry function puts a LaunchctlRunner into the program
// context, and the command's run takes it out again by type, so the type asked for here must match
// the one passed there.
std::optional<cairn::Outcome> reloadLaunchAgentRun(const cairn::Invocation& call) {
  const auto* launchctl = call.context<const LaunchctlRunner>();
  if (launchctl == nullptr) return cairn::report::invalidState(call);
  std::optional<std::string_view> identifier = call.get(kServiceIdentifier);
  // This tests presence, not content: an identifier given as an empty string goes on to the
  // reload.
  if (!identifier) return cairn::report::missingValue(call, kServiceIdentifier);
  return reloadLaunchAgent(*identifier, *launchctl, call.environment());
}

void runHelper(int argc, char** argv, std::string_view launchctlPath) {
  PosixProcessRunner processes;
  const LaunchctlRunner launchctl(processes, launchctlPath);
  cairn::runCommandLine(argc, argv, kHelper, launchctl);
}

} // namespace app
