// Word wrapping by user-perceived characters.
#include "cli/help/wrap.hpp"

#include <algorithm>
#include <limits>
#include <vector>

#include "cli/text/graphemes.hpp"

namespace cairn {
namespace {

// `width - indent` without overflow: saturates at the ends of the 64-bit range.
long long lineCapacity(long long width, long long indent) {
  constexpr long long kMin = std::numeric_limits<long long>::min();
  constexpr long long kMax = std::numeric_limits<long long>::max();
  if (indent > 0 && width < kMin + indent) return kMin;
  if (indent < 0 && width > kMax + indent) return kMax;
  return width - indent;
}

// A character of the text: a byte of plain ASCII text (no CR), else a grapheme cluster.
// A carriage return and line feed form one cluster; it ends a line like a lone line feed, so
// text written with CRLF line ends wraps and indents the same way.
bool isLineFeed(char c) {
  return c == '\n';
}
bool isLineFeed(std::string_view cluster) {
  return cluster == "\n" || cluster == "\r\n";
}
bool isSpace(char c) {
  return c == ' ';
}
bool isSpace(std::string_view cluster) {
  return cluster == " ";
}

struct LineRange {
  std::size_t begin; // cluster indexes
  std::size_t end;
};

// The first line feed of `chars` in [begin, end), else `end`. Plain text is searched a block of
// bytes at a time.
std::size_t firstLineFeed(std::string_view chars, std::size_t begin, std::size_t end) {
  const std::size_t found = chars.substr(0, end).find('\n', begin);
  return found == std::string_view::npos ? end : found;
}
std::size_t firstLineFeed(const std::vector<std::string_view>& chars, std::size_t begin, std::size_t end) {
  while (begin < end && !isLineFeed(chars[begin]))
    ++begin;
  return begin;
}

// Calls `onLine` with each line of `chars` wrapped at `capacity` characters, in order. A line ends
// at the first line feed within `capacity` characters; else the rest of the text when it fits; else
// at the last space that fits; else at the next space or line feed (a longer word stays whole).
template <typename Characters, typename OnLine>
void forEachLine(const Characters& chars, unsigned long long capacity, OnLine onLine) {
  const std::size_t count = chars.size();
  std::size_t at = 0;
  for (;;) {
    const std::size_t chunkEnd =
        at + static_cast<std::size_t>(std::min<unsigned long long>(capacity, count - at));
    if (const std::size_t feed = firstLineFeed(chars, at, chunkEnd); feed != chunkEnd) {
      onLine(LineRange{at, feed});
      at = feed + 1;
      continue;
    }
    if (chunkEnd == count) {
      onLine(LineRange{at, count});
      return;
    }
    std::size_t lastSpace = chunkEnd;
    while (lastSpace > at && !isSpace(chars[lastSpace - 1]))
      --lastSpace;
    if (lastSpace > at) {
      onLine(LineRange{at, lastSpace - 1});
      at = lastSpace;
      continue;
    }
    // A word longer than the line stays whole, up to the next space or line feed; running on
    // past a line feed would put the next line, unindented, into this one.
    auto end = std::find_if(chars.begin() + static_cast<std::ptrdiff_t>(chunkEnd), chars.end(),
                            [](const auto& c) { return isSpace(c) || isLineFeed(c); });
    if (end == chars.end()) {
      onLine(LineRange{at, count});
      return;
    }
    const auto endAt = static_cast<std::size_t>(end - chars.begin());
    onLine(LineRange{at, endAt});
    at = endAt + 1;
  }
}

// Appends the lines of `text` wrapped at `capacity` characters of `chars`, each after `indent`
// spaces, the first after `firstIndent`; `offset(i)` is the byte of `text` where character `i` starts.
template <typename Characters, typename Offset>
void appendWrappedLines(std::string& out, std::string_view text, const Characters& chars, Offset offset,
                        long long capacity, std::size_t indent, std::size_t firstIndent) {
  bool first = true;
  forEachLine(chars, static_cast<unsigned long long>(capacity), [&](const LineRange& line) {
    if (!first) out += '\n';
    const std::size_t prefix = first ? firstIndent : indent;
    first = false;
    if (line.begin == line.end) return;
    out.append(prefix, ' ');
    const std::size_t begin = offset(line.begin);
    out.append(text.substr(begin, offset(line.end) - begin));
  });
}

} // namespace

void appendWrapped(std::string& out, std::string_view text, long long width, long long indent,
                   std::size_t firstIndent) {
  const long long capacity = lineCapacity(width, indent);
  if (capacity < 1) return;
  const std::size_t prefix = indent > 0 ? static_cast<std::size_t>(indent) : 0;
  // Plain ASCII text, nearly all help text, is walked byte by byte without collecting clusters.
  if (text::isPlainAscii(text)) {
    auto byteOffset = [](std::size_t at) { return at; };
    appendWrappedLines(out, text, text, byteOffset, capacity, prefix, firstIndent);
    return;
  }
  const std::vector<std::string_view> chars = text::graphemes(text);
  auto offset = [&](std::size_t cluster) {
    return cluster == chars.size() ? text.size()
                                   : static_cast<std::size_t>(chars[cluster].data() - text.data());
  };
  appendWrappedLines(out, text, chars, offset, capacity, prefix, firstIndent);
}

void appendWrapped(std::string& out, std::string_view text, long long width, long long indent) {
  appendWrapped(out, text, width, indent, indent > 0 ? static_cast<std::size_t>(indent) : 0);
}

std::string wrapText(std::string_view text, long long width, long long indent) {
  std::string out;
  appendWrapped(out, text, width, indent);
  return out;
}

} // namespace cairn
