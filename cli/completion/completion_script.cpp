#include "cli/completion/completion_script.hpp"

namespace cli {

void appendCompletionScript(std::string& out, Shell shell, const CommandDescription& root) {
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

std::string completionScript(Shell shell, const CommandDescription& root) {
  std::string script;
  appendCompletionScript(script, shell, root);
  return script;
}

} // namespace cli
