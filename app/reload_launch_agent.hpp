// The run of `reload-launch-agent`: unload the agent's property list, then load it again.
#pragma once

#include <optional>
#include <string_view>

#include "app/launchctl_runner.hpp"
#include "cli/exit/outcome.hpp"
#include "cli/model/environment.hpp"

namespace app {

// The message when the current user's home folder cannot be found.
inline constexpr std::string_view kNoHomeFolderMessage =
    "The home folder of the current user could not be found.";

// Runs `launchctl unload P` and then `launchctl load P` through `launchctl`, P being the
// property list of `serviceIdentifier` in the home folder that `environment` leads to. Whatever
// the unload raises is ignored; gives what the load raised, or nothing when it succeeded.
std::optional<cli::Outcome> reloadLaunchAgent(std::string_view serviceIdentifier,
                                              const LaunchctlRunner& launchctl,
                                              const cli::Environment& environment);

} // namespace app
