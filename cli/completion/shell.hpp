// The shells that completion scripts exist for, how one is chosen, and the shell that calls back.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "cairn/command.hpp"
#include "cairn/environment.hpp"
#include "cairn/parse_error.hpp"

namespace cairn {

// `Shell`, `RequestingShell`, `kAllShells` and `shellName` are public, beside the completion
// function that sees them.

// The shell named exactly `name` (case matters).
std::optional<Shell> shellNamed(std::string_view name);

// With a name: that shell, or `unsupportedShell` carrying the name. Without: the last non-empty
// "/"-separated piece of SHELL, or `unsupportedShell` without a name.
std::variant<Shell, ParseError> chooseShell(const std::optional<std::string>& name,
                                            const Environment& environment);

// The shell that CLI_SHELL names (none for a name that is none of the three, or without the
// variable) and the version CLI_SHELL_VERSION gives.
RequestingShell requestingShell(const Environment& environment);

} // namespace cairn
