// Plain text helpers that every stage shares: joining texts, indenting lines, writing bytes in
// hexadecimal and reading decimal numbers.
#pragma once

#include <algorithm>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace cairn::text {

// Appends to `out` the texts that `project` gives for `parts`, in order, with `separator` between
// each two, empty texts included; the texts themselves without a projection.
template <typename Range, typename Project = std::identity>
void appendJoined(std::string& out, const Range& parts, std::string_view separator, Project project = {}) {
  bool first = true;
  for (const auto& part : parts) {
    if (!first) out += separator;
    first = false;
    out += std::invoke(project, part);
  }
}

// Appends to `out`, for each of `parts` in order, what `appendPart(out, part)` appends, with
// `separator` between each two: for parts that are written rather than given as texts.
// `appendJoinedParts(out, names, "|", [](std::string& out, const ArgumentName& name) {
// appendSpelledName(out, name); })` appends "-h|--help".
template <typename Range, typename AppendPart>
void appendJoinedParts(std::string& out, const Range& parts, std::string_view separator,
                       AppendPart appendPart) {
  bool first = true;
  for (const auto& part : parts) {
    if (!first) out += separator;
    first = false;
    appendPart(out, part);
  }
}

// The separator of parts that are appended one by one rather than taken from one range, such as
// those picked from several: `appendTo` appends nothing the first time and `separator` each later
// time. `Separator between(" ");` then `between.appendTo(out)` before each part.
class Separator {
public:
  constexpr explicit Separator(std::string_view separator) : separator_(separator) {}

  void appendTo(std::string& out) {
    if (started_) out += separator_;
    started_ = true;
  }

private:
  std::string_view separator_;
  bool started_ = false;
};

// `appendJoined` into a new text: `join({"", "a"}, "', '")` gives "', 'a"; no parts give "".
template <typename Range, typename Project = std::identity>
std::string join(const Range& parts, std::string_view separator, Project project = {}) {
  std::string joined;
  appendJoined(joined, parts, separator, project);
  return joined;
}

// `text` with `spaces` spaces put before every line that is not empty:
// `indentLines("a\n\nb", 2)` gives "  a\n\n  b"; the appending form appends it to `out`.
std::string indentLines(std::string_view text, std::size_t spaces);
void appendIndentedLines(std::string& out, std::string_view text, std::size_t spaces);

// `indentLines` for every line after the first, which stays as it is (a hanging indent):
// `hangingIndent("a\nb\n\nc", 2)` gives "a\n  b\n\n  c"; the appending form appends it to `out`.
std::string hangingIndent(std::string_view text, std::size_t spaces);
void appendHangingIndent(std::string& out, std::string_view text, std::size_t spaces);

// Every byte of `text` as two lower-case hexadecimal digits: `hexBytes("a b")` gives "612062".
std::string hexBytes(std::string_view text);

// Appends `value` in decimal digits: 42 appends "42".
void appendDecimal(std::string& out, std::size_t value);

// True for a non-empty text of the ASCII digits 0-9 alone.
bool isDecimalDigits(std::string_view text);

// The number that `text` writes with the digits 0-9 alone, when it fits `Number`; nothing for a
// sign, a space or any other character, no digits, or a value out of range:
// `decimalNumber<int>("007")` gives 7, `decimalNumber<int>("-1")` nothing.
template <std::integral Number> std::optional<Number> decimalNumber(std::string_view text) {
  if (!isDecimalDigits(text)) return std::nullopt;
  Number value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// `decimalNumber` after an optional "+" or "-", within the range of `long long`:
// `signedDecimalNumber("-5")` gives -5, `signedDecimalNumber("+-5")` nothing.
std::optional<long long> signedDecimalNumber(std::string_view text);

} // namespace cairn::text
