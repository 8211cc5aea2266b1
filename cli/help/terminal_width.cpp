// The width that help is rendered at, from COLUMNS, LINES and the terminal.
#include "cli/help/terminal_width.hpp"

#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace cli {
namespace {

// The value of a whole text of an optional sign and decimal digits within the 64-bit range;
// nothing for anything else (spaces, other characters, no digits, out of range).
std::optional<long long> decimalInteger(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // Accumulated as a negative number, whose range reaches one further than the positive one.
  constexpr long long kMin = std::numeric_limits<long long>::min();
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const int digit = c - '0';
    if (value < (kMin + digit) / 10) return std::nullopt;
    value = value * 10 - digit;
  }
  if (negative) return value;
  if (value == kMin) return std::nullopt;
  return -value;
}

std::optional<long long> integerVariable(const Environment& environment, std::string_view name) {
  if (!environment.variable) return std::nullopt;
  std::optional<std::string> value = environment.variable(name);
  if (!value) return std::nullopt;
  return decimalInteger(*value);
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

} // namespace cli
