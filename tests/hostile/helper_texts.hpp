// The helper's own texts that the hostile cases expect, and the helper binaries they run.
#pragma once

#include <string>

namespace hostile_testing {

inline const std::string kHelper = HELPER_BINARY_PATH;
// The same program with its tool at `kToolPath` (see tool_folder.hpp).
inline const std::string kHelperWithTool = HOSTILE_HELPER_WITH_TOOL_PATH;

inline const std::string kRootUsage = "Usage: helper <subcommand>\n"
                                      "  See 'helper --help' for more information.\n";
inline const std::string kReloadUsage =
    "Usage: helper reload-launch-agent --service-identifier <service-identifier>\n"
    "  See 'helper reload-launch-agent --help' for more information.\n";
inline const std::string kRootHelp = "OVERVIEW: Helper CLI for Corvallo\n"
                                     "\n"
                                     "USAGE: helper <subcommand>\n"
                                     "\n"
                                     "OPTIONS:\n"
                                     "  -h, --help              Show help information.\n"
                                     "\n"
                                     "SUBCOMMANDS:\n"
                                     "  reload-launch-agent     Reload the launch agent\n"
                                     "\n"
                                     "  See 'helper help <subcommand>' for detailed help.\n";
inline const std::string kReloadHelp =
    "OVERVIEW: Reload the launch agent\n"
    "\n"
    "USAGE: helper reload-launch-agent --service-identifier <service-identifier>\n"
    "\n"
    "OPTIONS:\n"
    "  --service-identifier <service-identifier>\n"
    "                          The service identifier of the service.\n"
    "  -h, --help              Show help information.\n"
    "\n";
inline const std::string kRestartFailed =
    "Error: Failed to restart. Please make sure the launch agent is already loaded.\n";
inline const std::string kInvalidState =
    "Error: Internal error. Invalid state while parsing command-line arguments.\n" + kRootUsage;

} // namespace hostile_testing
