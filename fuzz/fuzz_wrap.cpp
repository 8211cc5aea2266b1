// wrapText and hangingIndent over arbitrary bytes (invalid UTF-8 included) and widths.
// Input: 8 bytes of width, 1 byte of indentation, then the text.
#include <cstring>
#include <string>
#include <string_view>

#include "cli/help/wrap.hpp"
#include "cli/text/graphemes.hpp"
#include "fuzz/fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 9) return 0;
  long long width = 0;
  std::memcpy(&width, data, sizeof width);
  width %= 300; // wide enough to reach every rule, small enough to keep runs fast
  long long indent = data[8] % 40;
  std::string_view text(reinterpret_cast<const char*>(data + 9), size - 9);

  std::string wrapped = cli::wrapText(text, width, indent);
  fuzz::require(wrapped == cli::wrapText(text, width, indent), "wrapping is deterministic");
  if (width - indent < 1) fuzz::require(wrapped.empty(), "no room gives the empty text");
  std::size_t start = 0;
  while (start <= wrapped.size()) {
    std::size_t end = wrapped.find('\n', start);
    if (end == std::string::npos) end = wrapped.size();
    std::string_view line(wrapped.data() + start, end - start);
    if (!line.empty() && static_cast<long long>(cli::text::graphemeCount(line)) > width) {
      // Only a single word longer than the room may stand past the width.
      std::string_view body = line.substr(static_cast<std::size_t>(indent));
      bool hasSpace = false;
      for (std::string_view c : cli::text::graphemes(body)) hasSpace = hasSpace || c == " ";
      fuzz::require(!hasSpace, "a line longer than the width is a single word");
    }
    start = end + 1;
  }

  std::string hung = cli::hangingIndent(text, indent);
  fuzz::require(hung.size() >= text.size(), "hanging indentation only adds");
  return 0;
}
