#include "cli/text/utf8.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace cairn::text {
namespace {

// The sequence that starts at a byte of a text: its length, and whether it is well-formed. An
// ill-formed one is its maximal subpart, at least one byte.
struct Sequence {
  std::size_t length;
  bool valid;
};

Sequence sequenceAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {1, true};
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4;
  if (length == 0) return {1, false};
  // The second byte's range excludes overlong forms (after E0 and F0), surrogates (after ED)
  // and code points above U+10FFFF (after F4); every later byte is a plain continuation byte.
  unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  for (std::size_t i = 1; i < length; ++i) {
    if (at + i == text.size()) return {i, false};
    const auto next = static_cast<unsigned char>(text[at + i]);
    if (next < low || next > high) return {i, false};
    low = 0x80;
    high = 0xBF;
  }
  return {length, true};
}

// The length of the prefix of `text` that is ASCII, found eight bytes at a time.
std::size_t asciiPrefix(std::string_view text) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080U;
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, 8);
    if ((word & kHighBits) != 0) break;
  }
  while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80)
    ++at;
  return at;
}

} // namespace

bool isValidUtf8(std::string_view text) {
  for (std::size_t at = asciiPrefix(text); at < text.size();) {
    const Sequence sequence = sequenceAt(text, at);
    if (!sequence.valid) return false;
    at += sequence.length;
  }
  return true;
}

void appendValidUtf8(std::string& out, std::string_view text) {
  std::size_t validFrom = 0;
  for (std::size_t at = asciiPrefix(text); at < text.size();) {
    const Sequence sequence = sequenceAt(text, at);
    if (!sequence.valid) {
      out.append(text, validFrom, at - validFrom);
      out += kReplacementCharacter;
      validFrom = at + sequence.length;
    }
    at += sequence.length;
  }
  out.append(text, validFrom);
}

} // namespace cairn::text
