// The JSON help dump: the description of a command path as a pretty-printed document.
#pragma once

#include <string>

#include "cli/model/command.hpp"

namespace cli {

// The document for `path` (never empty), keys in ascending order, without a trailing newline;
// empty when it cannot be produced.
std::string renderHelpDump(const CommandPath& path);

} // namespace cli
