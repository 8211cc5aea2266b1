// A manual page (roff, man(7) macros) for a command and everything below it, from its description.
#pragma once

#include <string>
#include <string_view>

#include "cli/dump/describe.hpp"

namespace cli {

// The page for `root` (the top command object of the root's dump) in `section`, e.g. "1".
// Every text from the tree is escaped, so no name or abstract can inject a roff request.
std::string manPage(const CommandDescription& root, std::string_view section);

} // namespace cli
