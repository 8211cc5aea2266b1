#include "cli/completion/completion_script.hpp"

#include <cstddef>

namespace cli {
namespace {

// Room for the whole script of a tree of a few commands, so that the text is not moved while it
// grows: the bash script of the helper's tree is 7.4 KiB, those of zsh and fish less than half.
constexpr std::size_t kScriptReserve = std::size_t{16} * 1024;

} // namespace

void appendCompletionScript(std::string& out, Shell shell, const CommandNode& root) {
  out.reserve(out.size() + kScriptReserve);
  switch (shell) {
  case Shell::Bash:
    appendBashScript(out, root);
    return;
  case Shell::Zsh:
    appendZshScript(out, root);
    return;
  case Shell::Fish:
    appendFishScript(out, root);
    return;
  }
}

std::string completionScript(Shell shell, const CommandNode& root) {
  std::string script;
  appendCompletionScript(script, shell, root);
  return script;
}

} // namespace cli
