// Shell names, the choice of a shell by name or from SHELL, and the shell that calls back.
#include "cli/completion/shell.hpp"

namespace cairn {
namespace {

// The last non-empty piece of `path` between "/" separators; empty when there is none.
std::string_view lastPathPiece(std::string_view path) {
  while (!path.empty() && path.back() == '/')
    path.remove_suffix(1);
  std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string_view shellName(Shell shell) {
  switch (shell) {
  case Shell::Zsh:
    return "zsh";
  case Shell::Bash:
    return "bash";
  case Shell::Fish:
    return "fish";
  }
  return "zsh";
}

std::optional<Shell> shellNamed(std::string_view name) {
  for (Shell shell : kAllShells)
    if (shellName(shell) == name) return shell;
  return std::nullopt;
}

std::variant<Shell, ParseError> chooseShell(const std::optional<std::string>& name,
                                            const Environment& environment) {
  if (name) {
    if (std::optional<Shell> shell = shellNamed(*name)) return *shell;
    return ParseError::unsupportedShell(*name);
  }
  std::optional<std::string> shellPath = environment.variable ? environment.variable("SHELL") : std::nullopt;
  if (!shellPath) return ParseError::unsupportedShell(std::nullopt);
  std::string_view detected = lastPathPiece(*shellPath);
  if (detected.empty()) return ParseError::unsupportedShell(std::nullopt);
  if (std::optional<Shell> shell = shellNamed(detected)) return *shell;
  return ParseError::unsupportedShell(std::nullopt);
}

RequestingShell requestingShell(const Environment& environment) {
  if (!environment.variable) return {};
  std::optional<std::string> name = environment.variable("CLI_SHELL");
  return {name ? shellNamed(*name) : std::nullopt, environment.variable("CLI_SHELL_VERSION")};
}

} // namespace cairn
