// wrapText and hangingIndent over arbitrary bytes (invalid UTF-8 included) and widths.
// Input: 8 bytes of width, 1 byte of indentation, then the text. The indentation byte's top bit
// keeps the width as it is (any 64-bit value); otherwise it is reduced to below 300 either way.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "cli/help/wrap.hpp"
#include "cli/text/graphemes.hpp"
#include "cli/text/strings.hpp"
#include "fuzz/fuzz_input.hpp"

namespace {

// The text without the characters that wrapping may drop at a break: spaces and line ends.
std::string withoutBreaks(std::string_view text) {
  std::string kept;
  for (char c : text)
    if (c != ' ' && c != '\n' && c != '\r') kept += c;
  return kept;
}

void checkWrap(std::string_view text, long long width, long long indent) {
  std::string wrapped = cairn::wrapText(text, width, indent);
  fuzz::require(wrapped == cairn::wrapText(text, width, indent), "wrapping is deterministic");
  // Compared as width <= indent so that no subtraction can overflow.
  if (width <= indent) {
    fuzz::require(wrapped.empty(), "no room gives the empty text");
    return;
  }
  fuzz::require(withoutBreaks(wrapped) == withoutBreaks(text), "wrapping only breaks lines and indents");
  const auto prefix = static_cast<std::size_t>(indent);
  std::size_t start = 0;
  while (start <= wrapped.size()) {
    std::size_t end = wrapped.find('\n', start);
    if (end == std::string::npos) end = wrapped.size();
    std::string_view line(wrapped.data() + start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    fuzz::require(line.size() > prefix && line.find_first_not_of(' ') >= prefix,
                  "a non-empty line holds text after the indentation");
    if (static_cast<long long>(cairn::text::graphemeCount(line)) <= width) continue;
    // Only a single word longer than the room may stand past the width.
    std::vector<std::string_view> clusters = cairn::text::graphemes(line.substr(prefix));
    fuzz::require(std::find(clusters.begin(), clusters.end(), " ") == clusters.end(),
                  "a line longer than the width is a single word");
  }
}

void checkHangingIndent(std::string_view text, std::size_t spaces) {
  std::string hung = cairn::text::hangingIndent(text, spaces);
  fuzz::require(withoutBreaks(hung) == withoutBreaks(text), "hanging indentation only adds spaces");
  fuzz::require(std::count(hung.begin(), hung.end(), '\n') == std::count(text.begin(), text.end(), '\n'),
                "hanging indentation keeps the lines");
  std::size_t feed = hung.find('\n');
  std::size_t textFeed = text.find('\n');
  fuzz::require(hung.substr(0, feed) == text.substr(0, textFeed), "the first line stays as it is");
  while (feed != std::string::npos) {
    std::size_t next = hung.find('\n', feed + 1);
    std::string_view line = std::string_view(hung).substr(
        feed + 1, next == std::string::npos ? std::string::npos : next - feed - 1);
    if (!line.empty())
      fuzz::require(line.size() >= spaces && line.find_first_not_of(' ') >= spaces,
                    "every later non-empty line is indented");
    feed = next;
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 9) return 0;
  long long width = 0;
  std::memcpy(&width, data, sizeof width);
  // Small widths reach every rule quickly; extreme ones check the arithmetic at the range's ends.
  if ((data[8] & 0x80) == 0) width %= 300;
  long long indent = (data[8] & 0x7f) % 40;
  std::string_view text(reinterpret_cast<const char*>(data + 9), size - 9);
  checkWrap(text, width, indent);
  checkHangingIndent(text, static_cast<std::size_t>(indent));
  return 0;
}
