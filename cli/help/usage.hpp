// The one-line usage string of a command path, and the indentation of its later lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "cli/model/tree.hpp"

namespace cairn {

// Appends the usage of `command` at `level`: its declared `usage` verbatim, else the tool path and
// the synopses of its arguments visible at `level` (at most 12, else "[<options>]"/"<options>"),
// then "<subcommand>" when it has children. For the helper's reload: "helper reload-launch-agent
// --service-identifier <service-identifier>".
void appendUsage(std::string& out, const CommandNode& command, Visibility level);
// `appendUsage` into a new text.
std::string usageString(const CommandNode& command, Visibility level);

// The indentation of a usage string's later lines, under its first line after "USAGE: " in help
// and "Usage: " in failure texts.
inline constexpr std::size_t kUsageIndent = 7;

// Appends `opening` and the usage of `command` at `level` with its later lines indented by
// `kUsageIndent`, and gives true; appends nothing and gives false when the usage is empty.
bool appendUsageLine(std::string& out, std::string_view opening, const CommandNode& command,
                     Visibility level);

} // namespace cairn
