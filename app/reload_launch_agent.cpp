// The run of `reload-launch-agent`: unload the agent's property list, then load it again.
#include "app/reload_launch_agent.hpp"

#include <string>
#include <system_error>
#include <variant>

namespace app {

cairn::CommandError homeFolderError(const HomeFolderLookup& lookup) {
  if (const auto* unreadable = std::get_if<UserDatabaseUnreadable>(&lookup)) {
    // The system's description, as the exit routine words every other system error.
    return {std::string(kUnreadableHomeFolderMessage) + ": " +
            std::generic_category().message(unreadable->code) + "."};
  }
  return {std::string(kNoHomeFolderMessage)};
}

std::optional<cairn::Outcome> reloadLaunchAgent(std::string_view serviceIdentifier,
                                                const LaunchctlRunner& launchctl,
                                                const cairn::Environment& environment) {
  // Without a home folder there is no agent to name; guessing one could load another user's or
  // the system's property list.
  const HomeFolderLookup home = homeFolder(environment);
  const std::string* folder = std::get_if<std::string>(&home);
  if (folder == nullptr) return homeFolderError(home);
  // One path for both runs: the user database or the environment may answer otherwise by the
  // time of the load, and the agent unloaded must be the one loaded.
  const std::string propertyList = propertyListPath(*folder, serviceIdentifier);
  // The unload's result is ignored: an agent that is not loaded yet must still get loaded.
  (void)launchctl.run({"unload", propertyList});
  return launchctl.run({"load", propertyList});
}

} // namespace app
