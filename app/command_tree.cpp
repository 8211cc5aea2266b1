#include "app/command_tree.hpp"

#include <optional>
#include <string>
#include <string_view>

#include "cli/model/values.hpp"

namespace app {
namespace {

// An identifier with "/" would make launchctl load a property list outside
// Library/LaunchAgents, so it is rejected before anything runs.
std::optional<std::string> rejectPathSeparators(const cli::ValueTable& values) {
  std::optional<std::string_view> identifier = values.text(kServiceIdentifier);
  if (!identifier || identifier->find('/') == std::string_view::npos) return std::nullopt;
  return "The service identifier '" + std::string(*identifier) + "' must not contain '/'.";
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
