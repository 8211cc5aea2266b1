/*
 * Declares the helper's commands as compile-time constants: the root leads to the reload
 * subcommand, which ties its one option to a check and a run function. The option's specification
 * is also the key by which the check reads the parsed value. The check refuses an identifier by
 * returning a message.
 */
#include "app/command_tree.hpp"

#include <optional>
#include <string>
#include <string_view>

#include "app/run.hpp"
#include "cairn/values.hpp"

namespace app {
namespace {

constexpr cairn::ArgumentSpec kReloadArguments[] = {
    {.key = "serviceIdentifier",
     .kind = cairn::ArgumentKind::Option,
     .abstract = "The service identifier of the service."},
};

} // namespace

constexpr cairn::Text kServiceIdentifier{kReloadArguments[0]};

namespace {

// An identifier with "/" would make launchctl load a property list outside
// Library/LaunchAgents, so it is rejected before anything runs.
std::optional<std::string> rejectPathSeparators(const cairn::ValueTable& values) {
  std::optional<std::string_view> identifier = values.get(kServiceIdentifier);
  // An absent identifier raises no objection here, and neither does "com.example.agent"; "../x"
  // contains a slash and gets the message below.
  if (!identifier || identifier->find('/') == std::string_view::npos) return std::nullopt;
  return "The service identifier '" + std::string(*identifier) + "' must not contain '/'.";
}

// Taking this address before the definition below works because the header already declares the
// constant extern.
constexpr const cairn::CommandSpec* kHelperSubcommands[] = {&kReloadLaunchAgent};

} // namespace

constexpr cairn::CommandSpec kReloadLaunchAgent = {
    .typeName = "ReloadLaunchAgent",
    .moduleName = "Helper",
    .abstract = "Reload the launch agent",
    .arguments = kReloadArguments,
    .validate = rejectPathSeparators,
    .run = reloadLaunchAgentRun,
};

constexpr cairn::CommandSpec kHelper = {
    .typeName = "Helper",
    .moduleName = "Helper",
    .commandName = "helper",
    .abstract = "Helper CLI for Corvallo",
    .subcommands = kHelperSubcommands,
};

} // namespace app
