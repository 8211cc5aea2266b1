// The runs of the helper's commands.
#include "app/run.hpp"

#include <optional>
#include <string_view>

#include "app/command_tree.hpp"
#include "app/posix_process_runner.hpp"
#include "app/reload_launch_agent.hpp"
#include "cli/entry/command_line.hpp"

namespace app {

std::optional<cli::Outcome> run(const cli::CommandInstance& instance, const cli::Environment& environment,
                                const LaunchctlRunner& launchctl) {
  const cli::CommandSpec* selected = instance.path.empty() ? nullptr : instance.path.back()->declaration;
  if (selected == &kHelper) return cli::EarlyExit::helpRequest(&kHelper);
  if (selected == &kReloadLaunchAgent) {
    std::optional<std::string_view> identifier = instance.values.text(kServiceIdentifier);
    if (!identifier) return cli::report::missingValue(instance, kServiceIdentifier);
    return reloadLaunchAgent(*identifier, launchctl, environment);
  }
  return cli::report::invalidState(instance);
}

void runHelper(int argc, char** argv, std::string_view launchctlPath) {
  PosixProcessRunner processes;
  const LaunchctlRunner launchctl(processes, launchctlPath);
  cli::runCommandLine(argc, argv, kHelper,
                      [&](const cli::CommandInstance& instance, const cli::Environment& environment) {
                        return run(instance, environment, launchctl);
                      });
}

} // namespace app
