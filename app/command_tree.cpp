#include "app/command_tree.hpp"

#include <optional>
#include <string>

#include "cli/model/values.hpp"

namespace app {
namespace {

// An identifier with "/" would make launchctl load a property list outside
// Library/LaunchAgents, so it is rejected before anything runs.
std::optional<std::string> rejectPathSeparators(const cli::ValueTable& values) {
  const std::string* identifier = values.text(kServiceIdentifier);
  if (identifier == nullptr || identifier->find('/') == std::string::npos) return std::nullopt;
  return "The service identifier '" + *identifier + "' must not contain '/'.";
}

constexpr cli::ArgumentSpec kReloadArguments[] = {
    {.key = kServiceIdentifier,
     .kind = cli::ArgumentKind::Option,
     .abstract = "The service identifier of the service."},
};

constexpr const cli::CommandSpec* kHelperSubcommands[] = {&kReloadLaunchAgent};

} // namespace

constexpr cli::CommandSpec kReloadLaunchAgent = {
    .typeName = "ReloadLaunchAgent",
    .moduleName = "Helper",
    .abstract = "Reload the launch agent",
    .arguments = kReloadArguments,
    .validate = rejectPathSeparators,
};

constexpr cli::CommandSpec kHelper = {
    .typeName = "Helper",
    .moduleName = "Helper",
    .commandName = "helper",
    .abstract = "Helper CLI for Corvallo",
    .subcommands = kHelperSubcommands,
};

} // namespace app
