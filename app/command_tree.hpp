// The helper's command tree, as constants: the root `helper` and its one subcommand.
#pragma once

#include "cli/model/command.hpp"

namespace app {

extern const cli::CommandSpec kHelper;
extern const cli::CommandSpec kReloadLaunchAgent;

} // namespace app
