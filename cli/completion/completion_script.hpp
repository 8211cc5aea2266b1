// Completion scripts for bash, zsh and fish, generated from the resolved root node.
#pragma once

#include <string>

#include "cli/completion/shell.hpp"
#include "cli/model/tree.hpp"

namespace cairn {

// Appends the script for `shell` to `out`, without a trailing newline: the script of the tree's
// root `root` and every displayed command below it, the built-in `help` included.
void appendCompletionScript(std::string& out, Shell shell, const CommandNode& root);

// The script for `shell` alone: what `appendCompletionScript` appends to an empty text.
std::string completionScript(Shell shell, const CommandNode& root);

void appendBashScript(std::string& out, const CommandNode& root);
void appendZshScript(std::string& out, const CommandNode& root);
void appendFishScript(std::string& out, const CommandNode& root);

} // namespace cairn
