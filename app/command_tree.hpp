// The helper's command tree, as constants: the root `helper` and its one subcommand.
#pragma once

#include <string_view>

#include "cli/model/command.hpp"

namespace app {

extern const cli::CommandSpec kHelper;
extern const cli::CommandSpec kReloadLaunchAgent;
// The key of the reload's one option, `--service-identifier`.
inline constexpr std::string_view kServiceIdentifier = "serviceIdentifier";

} // namespace app
