// A tree shaped like the helper's: a root with one subcommand that takes one required option.
// The built-in `help` child comes from the parse tree.
#pragma once

#include "cli/model/command.hpp"

namespace cli::fixture {

inline constexpr ArgumentSpec kReloadArguments[] = {
    {.key = "serviceIdentifier", .kind = ArgumentKind::Option, .abstract = "The service identifier of the service."},
};
inline constexpr CommandSpec kReload{.typeName = "ReloadLaunchAgent", .abstract = "Reload the launch agent",
                                     .arguments = kReloadArguments};
inline constexpr const CommandSpec* kRootChildren[] = {&kReload};
inline constexpr CommandSpec kRoot{.typeName = "Helper", .commandName = "helper",
                                   .abstract = "Helper CLI for Corvallo", .subcommands = kRootChildren};

} // namespace cli::fixture
