// The helper's own texts that the hostile cases expect, and the helper binary they run.
#pragma once

#include <string>

#include "tests/support/golden.hpp"
#include "tests/support/helper_shaped_tree.hpp"

namespace hostile_testing {

inline const std::string kHelper = HELPER_BINARY_PATH;

using helper_shape::kReloadUsage;
using helper_shape::kRootUsage;
// The help screens at 80 columns, as written.
inline const std::string kRootHelp = testing_support::readGolden("help/root-80.txt") + "\n";
inline const std::string kReloadHelp = testing_support::readGolden("help/reload-launch-agent-80.txt") + "\n";
inline const std::string kRestartFailed =
    "Error: Failed to restart. Please make sure the launch agent is already loaded.\n";
inline const std::string kInvalidState =
    "Error: Internal error. Invalid state while parsing command-line arguments.\n" + kRootUsage;

} // namespace hostile_testing
