// The runs of the helper's commands.
#include "app/run.hpp"

#include <optional>
#include <string_view>

#include "app/command_tree.hpp"
#include "app/posix_process_runner.hpp"
#include "app/reload_launch_agent.hpp"
#include "cairn/entry.hpp"

namespace app {

std::optional<cairn::Outcome> run(const cairn::CommandInstance& instance,
                                  const cairn::Environment& environment, const LaunchctlRunner& launchctl) {
  const cairn::CommandSpec* selected = cairn::selectedCommand(instance);
  if (selected == &kHelper) return cairn::EarlyExit::helpRequest(&kHelper);
  if (selected == &kReloadLaunchAgent) {
    std::optional<std::string_view> identifier = instance.values.text(kServiceIdentifier);
    if (!identifier) return cairn::report::missingValue(instance, kServiceIdentifier);
    return reloadLaunchAgent(*identifier, launchctl, environment);
  }
  return cairn::report::invalidState(instance);
}

void runHelper(int argc, char** argv, std::string_view launchctlPath) {
  PosixProcessRunner processes;
  const LaunchctlRunner launchctl(processes, launchctlPath);
  cairn::runCommandLine(argc, argv, kHelper,
                        [&](const cairn::CommandInstance& instance, const cairn::Environment& environment) {
                          return run(instance, environment, launchctl);
                        });
}

} // namespace app
