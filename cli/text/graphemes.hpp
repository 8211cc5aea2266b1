// User-perceived characters: extended grapheme clusters, and the Unicode case rules that names use.
// A byte that is not valid UTF-8 passes through unchanged and counts as one character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cairn::text {

// The code point that starts at byte `at` of `text` and its length in bytes; -1 and a length of
// 1 for a byte that does not start a valid UTF-8 sequence there.
// `codePointAt("\xc3\xa9", 0)` gives {0xE9, 2}; `codePointAt("\xff", 0)` gives {-1, 1}.
struct CodePoint {
  std::int32_t codepoint;
  std::size_t length;
};
CodePoint codePointAt(std::string_view text, std::size_t at);

// The extended grapheme clusters of `text`, in order, as views into it.
// `graphemes("e\u0301x")` gives {"e\u0301", "x"}; `graphemes("\xff" "a")` gives {"\xff", "a"}.
std::vector<std::string_view> graphemes(std::string_view text);

// The end of the cluster of `text` that starts at byte `begin`, itself the start of a cluster, so
// that a text can be walked cluster by cluster: `clusterEnd("e\u0301x", 0)` gives 3.
std::size_t clusterEnd(std::string_view text, std::size_t begin);

// True when `text` is ASCII without CR, so that every byte is a cluster of its own.
bool isPlainAscii(std::string_view text);

// The number of extended grapheme clusters in `text`.
std::size_t graphemeCount(std::string_view text);

// The byte length of the first `count` clusters of `text` (all of it when it has fewer).
std::size_t prefixBytes(std::string_view text, std::size_t count);

// True when the first code point of `character` has the Unicode Uppercase property.
bool isUppercase(std::string_view character);

// True when the first code point of `character` is a lower-case letter (general category Ll).
bool isLowercase(std::string_view character);

// `text` with every code point mapped to lower case; invalid bytes are kept as they are.
std::string lowercased(std::string_view text);

// `text` with every code point mapped to upper case; invalid bytes are kept as they are.
// `uppercased("été")` gives "ÉTÉ"; the appending form appends it to `out`.
std::string uppercased(std::string_view text);
void appendUppercased(std::string& out, std::string_view text);

} // namespace cairn::text
