#include "cli/completion/completion_script.hpp"

namespace cli {

std::string completionScript(Shell shell, const CommandDescription& root) {
  switch (shell) {
  case Shell::Bash:
    return bashScript(root);
  case Shell::Zsh:
    return zshScript(root);
  case Shell::Fish:
    return fishScript(root);
  }
  return "";
}

} // namespace cli
