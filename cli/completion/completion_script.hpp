// Completion scripts for bash, zsh and fish, generated from the description of the root.
#pragma once

#include <string>

#include "cli/completion/shell.hpp"
#include "cli/dump/describe.hpp"

namespace cli {

// Appends the script for `shell` to `out`, without a trailing newline. `root` is the top command
// object of the dump of the root path (`describeTopCommand`), so it ends with the built-in `help`
// command.
void appendCompletionScript(std::string& out, Shell shell, const CommandDescription& root);

// The script for `shell` alone: what `appendCompletionScript` appends to an empty text.
std::string completionScript(Shell shell, const CommandDescription& root);

void appendBashScript(std::string& out, const CommandDescription& root);
void appendZshScript(std::string& out, const CommandDescription& root);
void appendFishScript(std::string& out, const CommandDescription& root);

} // namespace cli
