// Completion scripts for bash, zsh and fish, generated from the description of the root.
#pragma once

#include <string>

#include "cli/completion/shell.hpp"
#include "cli/dump/describe.hpp"

namespace cli {

// The script for `shell`, without a trailing newline. `root` is the top command object of the
// dump of the root path (`describeTopCommand`), so it ends with the built-in `help` command.
std::string completionScript(Shell shell, const CommandDescription& root);

std::string bashScript(const CommandDescription& root);
std::string zshScript(const CommandDescription& root);
std::string fishScript(const CommandDescription& root);

} // namespace cli
