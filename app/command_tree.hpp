// The helper's command tree, as constants: the root `helper` and its one subcommand.
#pragma once

#include "cairn/command.hpp"
#include "cairn/values.hpp"

namespace app {

// The root, which declares no run: alone, it shows its help.
extern const cairn::CommandSpec kHelper;
// `reload-launch-agent`, whose run is `reloadLaunchAgentRun` (run.hpp).
extern const cairn::CommandSpec kReloadLaunchAgent;
// The reload's one option, `--service-identifier`.
extern const cairn::Text kServiceIdentifier;

} // namespace app
