// The helper's command tree, as constants: the root `helper` and its one subcommand.
#pragma once

#include <string_view>

#include "cairn/command.hpp"

namespace app {

extern const cairn::CommandSpec kHelper;
extern const cairn::CommandSpec kReloadLaunchAgent;
// The key of the reload's one option, `--service-identifier`.
inline constexpr std::string_view kServiceIdentifier = "serviceIdentifier";

} // namespace app
