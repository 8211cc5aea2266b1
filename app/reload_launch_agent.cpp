// The run of `reload-launch-agent`: unload the agent's property list, then load it again.
#include "app/reload_launch_agent.hpp"

#include <string>

#include "app/home_folder.hpp"

namespace app {
namespace {

std::optional<std::string> agentPropertyList(std::string_view serviceIdentifier,
                                             const cli::Environment& environment) {
  std::optional<std::string> home = homeFolder(environment);
  if (!home) return std::nullopt;
  return propertyListPath(*home, serviceIdentifier);
}

} // namespace

std::optional<cli::Outcome> reloadLaunchAgent(std::string_view serviceIdentifier,
                                              const LaunchctlRunner& launchctl,
                                              const cli::Environment& environment) {
  // Without a home folder there is no agent to name; guessing one could load another user's or
  // the system's property list.
  std::optional<std::string> unloadPath = agentPropertyList(serviceIdentifier, environment);
  if (!unloadPath) return cli::CommandError{std::string(kNoHomeFolderMessage)};
  // The unload's result is ignored: an agent that is not loaded yet must still get loaded.
  (void)launchctl.run({"unload", *unloadPath});
  std::optional<std::string> loadPath = agentPropertyList(serviceIdentifier, environment);
  if (!loadPath) return cli::CommandError{std::string(kNoHomeFolderMessage)};
  return launchctl.run({"load", *loadPath});
}

} // namespace app
