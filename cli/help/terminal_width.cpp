// The width that help is rendered at, from COLUMNS, LINES and the terminal.
#include "cli/help/terminal_width.hpp"

#include <optional>
#include <string>
#include <string_view>

#include "cli/text/strings.hpp"

namespace cairn {
namespace {

std::optional<long long> integerVariable(const Environment& environment, std::string_view name) {
  if (!environment.variable) return std::nullopt;
  std::optional<std::string> value = environment.variable(name);
  if (!value) return std::nullopt;
  // Only a whole number counts: spaces, other characters and values out of range do not.
  return text::signedDecimalNumber(*value);
}

} // namespace

long long terminalWidth(const Environment& environment) {
  const std::optional<long long> columns = integerVariable(environment, "COLUMNS");
  const std::optional<long long> lines = integerVariable(environment, "LINES");
  if (columns && lines) return *columns;
  const std::optional<long long> reported =
      environment.terminalColumns ? environment.terminalColumns() : std::nullopt;
  if (columns) return *columns;
  if (reported && *reported != 0) return *reported;
  return kDefaultWidth;
}

} // namespace cairn
