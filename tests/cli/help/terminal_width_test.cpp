// The width that help is rendered at, from COLUMNS, LINES and the terminal.
#include "cli/help/terminal_width.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace cairn {
namespace {

// Checks how the help width is chosen: an integer COLUMNS wins, then a terminal width above zero,
// then the default. Each test passes terminalWidth an Environment made of two callbacks, one that
// looks up variables and one that asks the terminal, so the real environment is not involved.
// Cases also record whether the terminal was asked, which is left out just when COLUMNS and LINES
// are both integers. An unset optional stands for a missing variable or an unknown terminal width.
struct WidthCase {
  std::optional<std::string> columns;
  std::optional<std::string> lines;
  std::optional<long long> terminal;
  long long expected;
  bool queriesTerminal;
};

TEST(TerminalWidth, PrefersIntegerColumnsThenTerminalThenDefault) {
  const std::optional<std::string> none;
  // A valid COLUMNS is taken as it is, even 0 or -5, while a terminal width of 0 falls back to 80.
  // The last two rows are the limits of long long; the minimum is written as a subtraction because
  // its digits alone don't fit the type.
  const WidthCase cases[] = {
      {none, none, std::nullopt, 80, true},
      {none, none, 120, 120, true},
      {none, none, 0, 80, true}, // a terminal that reports no columns
      {"100", none, 120, 100, true},
      {"100", "50", 120, 100, false}, // both count: no query
      {"100", "x", 120, 100, true},
      {"abc", "50", 120, 120, true},
      {"0", "50", 120, 0, false},
      {"-5", none, 120, -5, true},
      {"+42", none, std::nullopt, 42, true},
      {"-0", none, 120, 0, true},
      {"007", none, 120, 7, true},
      {"9223372036854775807", none, 120, 9223372036854775807LL, true},
      {"-9223372036854775808", none, 120, -9223372036854775807LL - 1, true},
  };
  for (const WidthCase& c : cases) {
    SCOPED_TRACE(c.columns.value_or("(unset)") + " " + c.lines.value_or("(unset)"));
    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, std::string, std::less<>> variables;
    if (c.columns) variables["COLUMNS"] = *c.columns;
    if (c.lines) variables["LINES"] = *c.lines;
    // Set by the terminal callback through a reference, so it must be read after terminalWidth has
    // run.
    bool queried = false;
    const Environment environment{
        [&](std::string_view name) -> std::optional<std::string> {
          auto found = variables.find(name);
          if (found == variables.end()) return std::nullopt;
          return found->second;
        },
        [&]() -> std::optional<long long> {
          queried = true;
          return c.terminal;
        },
    };
    EXPECT_EQ(terminalWidth(environment), c.expected);
    EXPECT_EQ(queried, c.queriesTerminal);
  }
}

TEST(TerminalWidth, IgnoresColumnsThatAreNotWholeIntegers) {
  // Each text is tried in both variables and must leave the terminal's 132 in force. The two long
  // neighbours of the limits are one step outside long long, so overflow counts as not an integer.
  const std::string ignored[] = {"",
                                 " 80",
                                 "80 ",
                                 "abc",
                                 "+",
                                 "-",
                                 "8a",
                                 "0x50",
                                 "1e3",
                                 "8 0",
                                 "+-1",
                                 "9223372036854775808",
                                 "-9223372036854775809",
                                 "99999999999999999999",
                                 "\xd9\xa8"}; // an Arabic-Indic digit
  for (const std::string& columns : ignored) {
    const Environment environment{
        [&](std::string_view name) -> std::optional<std::string> {
          if (name == "COLUMNS" || name == "LINES") return columns;
          return std::nullopt;
        },
        []() -> std::optional<long long> { return 132; },
    };
    EXPECT_EQ(terminalWidth(environment), 132) << '"' << columns << '"';
  }
}

TEST(TerminalWidth, FallsBackWithoutEnvironmentAccess) {
  EXPECT_EQ(terminalWidth(Environment{}), kDefaultWidth);
}

} // namespace
} // namespace cairn
