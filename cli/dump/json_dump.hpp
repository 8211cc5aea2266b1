// The JSON help dump: the description of a command path as a pretty-printed document.
#pragma once

#include <string>

#include "cli/model/tree.hpp"

namespace cairn {

// The document for `command`, keys in ascending order, without a trailing newline; empty when it
// cannot be produced.
std::string renderHelpDump(const CommandNode& command);

} // namespace cairn
