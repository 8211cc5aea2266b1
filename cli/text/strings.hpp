// Plain text helpers that every stage shares: joining texts with a separator.
#pragma once

#include <string>
#include <string_view>

namespace cli::text {

// The texts of `parts` in order with `separator` between each two, empty texts included:
// `join({"", "a"}, "', '")` gives "', 'a"; no parts give "".
template <typename Range> std::string join(const Range& parts, std::string_view separator) {
  std::string joined;
  bool first = true;
  for (const auto& part : parts) {
    if (!first) joined += separator;
    first = false;
    joined += part;
  }
  return joined;
}

} // namespace cli::text
