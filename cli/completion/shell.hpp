// The shells that completion scripts exist for, how one is chosen, and the requesting shell.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "cli/model/environment.hpp"
#include "cli/parse/parse_error.hpp"

namespace cli {

enum class Shell { Zsh, Bash, Fish };

// In the order that failure texts list them.
inline constexpr std::array<Shell, 3> kAllShells = {Shell::Zsh, Shell::Bash, Shell::Fish};

// "zsh", "bash" or "fish".
std::string_view shellName(Shell shell);

// The shell named exactly `name` (case matters).
std::optional<Shell> shellNamed(std::string_view name);

// With a name: that shell, or `unsupportedShell` carrying the name. Without: the last non-empty
// "/"-separated piece of SHELL, or `unsupportedShell` without a name.
std::variant<Shell, ParseError> chooseShell(const std::optional<std::string>& name,
                                            const Environment& environment);

// The shell a script is generated for, or on whose behalf a callback runs; and its version.
// Process-wide, each behind its own lock; absent at start.
std::optional<Shell> requestingShell();
void setRequestingShell(std::optional<Shell> shell);
std::optional<std::string> requestingShellVersion();
void setRequestingShellVersion(std::optional<std::string> version);

} // namespace cli
