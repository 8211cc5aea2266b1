// Grapheme clusters and case, on top of utf8proc.
#include "cli/text/graphemes.hpp"

#include <utf8proc.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace cairn::text {
namespace {

// Calls `onCluster(begin, end)` for every cluster of `text`; stops early when it returns false.
template <typename F> void forEachCluster(std::string_view text, F onCluster) {
  for (std::size_t begin = 0, end = 0; begin < text.size(); begin = end) {
    end = clusterEnd(text, begin);
    if (!onCluster(begin, end)) return;
  }
}

// Code points with the Other_Uppercase property, which the general category Lu does not cover.
bool isOtherUppercase(utf8proc_int32_t cp) {
  return (cp >= 0x2160 && cp <= 0x216F) || (cp >= 0x24B6 && cp <= 0x24CF) ||
         (cp >= 0x1F130 && cp <= 0x1F149) || (cp >= 0x1F150 && cp <= 0x1F169) ||
         (cp >= 0x1F170 && cp <= 0x1F189);
}

// Appends `text` with every code point passed through `map`, and every ASCII byte through
// `asciiMap`: a run of ASCII bytes is appended at once and mapped in place. Invalid bytes are kept.
template <typename AsciiMap>
void appendCaseMapped(std::string& out, std::string_view text, utf8proc_int32_t (*map)(utf8proc_int32_t),
                      AsciiMap asciiMap) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t asciiEnd = at;
    while (asciiEnd < text.size() && static_cast<unsigned char>(text[asciiEnd]) < 0x80)
      ++asciiEnd;
    if (asciiEnd > at) {
      const std::size_t start = out.size();
      out.append(text.substr(at, asciiEnd - at));
      std::transform(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(),
                     out.begin() + static_cast<std::ptrdiff_t>(start), asciiMap);
      at = asciiEnd;
      continue;
    }
    CodePoint step = codePointAt(text, at);
    if (step.codepoint < 0) {
      out.push_back(text[at]);
    } else {
      utf8proc_uint8_t buffer[4];
      auto n = utf8proc_encode_char(map(step.codepoint), buffer);
      out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
    }
    at += step.length;
  }
}

template <typename AsciiMap>
std::string caseMapped(std::string_view text, utf8proc_int32_t (*map)(utf8proc_int32_t), AsciiMap asciiMap) {
  std::string out;
  out.reserve(text.size());
  appendCaseMapped(out, text, map, asciiMap);
  return out;
}

constexpr auto kLowerAscii = [](char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
};
constexpr auto kUpperAscii = [](char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
};

} // namespace

CodePoint codePointAt(std::string_view text, std::size_t at) {
  utf8proc_int32_t cp = -1;
  auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + at),
                            static_cast<utf8proc_ssize_t>(text.size() - at), &cp);
  if (n <= 0) return {-1, 1};
  return {cp, static_cast<std::size_t>(n)};
}

// Names and most help texts are plain ASCII: they need none of utf8proc's tables.
bool isPlainAscii(std::string_view text) {
  // Eight bytes at a time: a byte of 0x80 or above has its top bit set, and a CR is the byte that
  // the XOR with CR turns to zero (a zero byte is one whose top bit the subtraction sets and the
  // byte itself does not have).
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kTopBits = 0x8080808080808080;
  constexpr std::uint64_t kCarriageReturns = kOnes * '\r';
  std::size_t at = 0;
  for (; at + sizeof(std::uint64_t) <= text.size(); at += sizeof(std::uint64_t)) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, sizeof word);
    const std::uint64_t returns = word ^ kCarriageReturns;
    if (((word | ((returns - kOnes) & ~returns)) & kTopBits) != 0) return false;
  }
  for (unsigned char c : text.substr(at))
    if (c >= 0x80 || c == '\r') return false;
  return true;
}

std::size_t clusterEnd(std::string_view text, std::size_t begin) {
  if (begin >= text.size()) return text.size();
  // Two ASCII bytes other than CR LF always have a boundary between them.
  auto byte = static_cast<unsigned char>(text[begin]);
  if (byte < 0x80 && byte != '\r' &&
      (begin + 1 == text.size() || static_cast<unsigned char>(text[begin + 1]) < 0x80))
    return begin + 1;
  CodePoint first = codePointAt(text, begin);
  utf8proc_int32_t previous = first.codepoint;
  utf8proc_int32_t state = 0;
  std::size_t at = begin + first.length;
  while (at < text.size()) {
    CodePoint step = codePointAt(text, at);
    if (previous < 0 || step.codepoint < 0 ||
        utf8proc_grapheme_break_stateful(previous, step.codepoint, &state))
      return at;
    previous = step.codepoint;
    at += step.length;
  }
  return at;
}

std::vector<std::string_view> graphemes(std::string_view text) {
  std::vector<std::string_view> clusters;
  if (isPlainAscii(text)) {
    clusters.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
      clusters.push_back(text.substr(i, 1));
    return clusters;
  }
  forEachCluster(text, [&](std::size_t begin, std::size_t end) {
    clusters.push_back(text.substr(begin, end - begin));
    return true;
  });
  return clusters;
}

std::size_t graphemeCount(std::string_view text) {
  if (isPlainAscii(text)) return text.size();
  std::size_t count = 0;
  forEachCluster(text, [&](std::size_t, std::size_t) {
    ++count;
    return true;
  });
  return count;
}

std::size_t prefixBytes(std::string_view text, std::size_t count) {
  if (count == 0) return 0;
  if (isPlainAscii(text)) return count < text.size() ? count : text.size();
  std::size_t seen = 0;
  std::size_t bytes = text.size();
  forEachCluster(text, [&](std::size_t, std::size_t end) {
    if (++seen == count) {
      bytes = end;
      return false;
    }
    return true;
  });
  return bytes;
}

bool isUppercase(std::string_view character) {
  if (character.empty()) return false;
  if (static_cast<unsigned char>(character[0]) < 0x80) return character[0] >= 'A' && character[0] <= 'Z';
  CodePoint step = codePointAt(character, 0);
  if (step.codepoint < 0) return false;
  return utf8proc_category(step.codepoint) == UTF8PROC_CATEGORY_LU || isOtherUppercase(step.codepoint);
}

bool isLowercase(std::string_view character) {
  if (character.empty()) return false;
  if (static_cast<unsigned char>(character[0]) < 0x80) return character[0] >= 'a' && character[0] <= 'z';
  CodePoint step = codePointAt(character, 0);
  return step.codepoint >= 0 && utf8proc_category(step.codepoint) == UTF8PROC_CATEGORY_LL;
}

std::string lowercased(std::string_view text) {
  return caseMapped(text, utf8proc_tolower, kLowerAscii);
}

std::string uppercased(std::string_view text) {
  return caseMapped(text, utf8proc_toupper, kUpperAscii);
}

void appendUppercased(std::string& out, std::string_view text) {
  appendCaseMapped(out, text, utf8proc_toupper, kUpperAscii);
}

} // namespace cairn::text
