// The width that help is rendered at: COLUMNS, else the terminal's columns, else 80.
#pragma once

#include "cairn/environment.hpp"

namespace cairn {

inline constexpr long long kDefaultWidth = 80;

// COLUMNS when its whole value is a 64-bit decimal integer (optional sign; zero and negative
// values count); else the terminal's reported columns when not zero; else 80. LINES is read as
// well: when both count, the terminal is not queried.
long long terminalWidth(const Environment& environment);

} // namespace cairn
