// Help screen: the overview, usage line, sections and entries of one command, appended to the output
// as they are read from the command's node and its children's declarations.
#pragma once

#include <string>

#include "cli/model/tree.hpp"

namespace cairn {

// Appends the help text of `command` at `level`, at `width` (descriptions in column 26, wrapped to
// `width`): the overview, the usage line, then the sections "ARGUMENTS:", each argument group,
// "OPTIONS:", "SUBCOMMANDS:" and each titled subcommand group, leaving out the empty ones. It ends
// with the subcommand hint when a subcommand is listed, else with the line feed of the last entry.
void appendHelpScreen(std::string& out, const CommandNode& command, Visibility level, long long width);

// `appendHelpScreen` into a new text.
std::string helpScreenText(const CommandNode& command, Visibility level, long long width);

} // namespace cairn
