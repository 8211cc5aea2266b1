// The run of `reload-launch-agent`: unload the agent's property list, then load it again.
#pragma once

#include <optional>
#include <string_view>

#include "app/home_folder.hpp"
#include "app/launchctl_runner.hpp"
#include "cairn/environment.hpp"
#include "cairn/outcome.hpp"

namespace app {

// The message when the current user's home folder cannot be found.
inline constexpr std::string_view kNoHomeFolderMessage =
    "The home folder of the current user could not be found.";
// The message when reading the user database failed, before ": ", the system's description of
// the reason and a full stop.
inline constexpr std::string_view kUnreadableHomeFolderMessage =
    "The home folder of the current user could not be read";

// The run's error for a `lookup` that found no home folder: the not-found message, or the
// unreadable message with its reason. `UserDatabaseUnreadable{EMFILE}` gives "The home folder of
// the current user could not be read: Too many open files."
cairn::CommandError homeFolderError(const HomeFolderLookup& lookup);

// Runs `launchctl unload P` and then `launchctl load P` through `launchctl`, P being the
// property list of `serviceIdentifier` in the home folder that `environment` leads to, worked out
// once for both. Whatever the unload raises is ignored; gives what the load raised, or nothing
// when it succeeded.
std::optional<cairn::Outcome> reloadLaunchAgent(std::string_view serviceIdentifier,
                                                const LaunchctlRunner& launchctl,
                                                const cairn::Environment& environment);

} // namespace app
