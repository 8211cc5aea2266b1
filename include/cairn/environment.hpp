// What the command-line layer reads from the process's surroundings: environment variables and
// the terminal's width. Renderers take an `Environment`, so tests can pin both; the entry reads the
// real ones.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace cairn {

struct Environment {
  // The value of an environment variable, or nothing when it is not set.
  std::function<std::optional<std::string>(std::string_view name)> variable;
  // The column count that the terminal on standard output reports, or nothing when there is
  // no terminal or the query fails.
  std::function<std::optional<long long>()> terminalColumns;
};

} // namespace cairn
