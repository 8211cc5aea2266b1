/*
 * Line indenting and number conversion, with the appending forms doing the work: the forms that
 * return a string start an empty one and hand it over. The hanging indent copies the first line
 * and leaves the rest to the plain indent. The signed number reader checks the characters before
 * it converts, so only the range is left to fail.
 */
#include "cli/text/strings.hpp"

#include <iterator>
#include <limits>

namespace cairn::text {

void appendIndentedLines(std::string& out, std::string_view text, std::size_t spaces) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    const std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
    // An empty line gets no spaces, so blank lines carry no trailing blanks.
    if (!line.empty()) out.append(spaces, ' ');
    out += line;
    if (end == std::string_view::npos) return;
    out += '\n';
    // After a final line feed this equals the text's size, which `substr` still accepts: the last
    // round appends nothing.
    start = end + 1;
  }
}

std::string indentLines(std::string_view text, std::size_t spaces) {
  std::string result;
  result.reserve(text.size());
  appendIndentedLines(result, text, spaces);
  return result;
}

void appendHangingIndent(std::string& out, std::string_view text, std::size_t spaces) {
  const std::size_t feed = text.find('\n');
  if (feed == std::string_view::npos) {
    out += text;
    return;
  }
  // The line feed goes along with the first line, so the rest begins at a line start.
  out += text.substr(0, feed + 1);
  appendIndentedLines(out, text.substr(feed + 1), spaces);
}

std::string hangingIndent(std::string_view text, std::size_t spaces) {
  std::string result;
  appendHangingIndent(result, text, spaces);
  return result;
}

std::string hexBytes(std::string_view text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string result;
  result.reserve(2 * text.size());
  for (char c : text) {
    // Unsigned, since a negative `char` would give a negative index after the shift.
    const auto byte = static_cast<unsigned char>(c);
    result += kDigits[byte >> 4];
    result += kDigits[byte & 0xf];
  }
  return result;
}

void appendDecimal(std::string& out, std::size_t value) {
  // `digits10` is one less than the longest value needs: 19 + 1 = 20 digits for 64 bits. The
  // conversion therefore always fits and its error is not looked at.
  char digits[std::numeric_limits<std::size_t>::digits10 + 1];
  const std::to_chars_result written = std::to_chars(std::begin(digits), std::end(digits), value);
  out.append(digits, written.ptr);
}

bool isDecimalDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<long long> signedDecimalNumber(std::string_view text) {
  const bool hasSign = !text.empty() && (text.front() == '+' || text.front() == '-');
  // An empty text and a lone sign end here too, so `front()` below has a character to read.
  if (!isDecimalDigits(text.substr(hasSign ? 1 : 0))) return std::nullopt;
  // The conversion reads a "-" itself, so the smallest value needs no special case; it takes no "+".
  if (text.front() == '+') text.remove_prefix(1);
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

} // namespace cairn::text
