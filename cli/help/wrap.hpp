// Word wrapping, counting user-perceived characters (grapheme clusters).
#pragma once

#include <string>
#include <string_view>

namespace cli {

// Wraps `text` into lines of at most `width - indent` characters, each non-empty line prefixed by
// `indent` spaces; empty when `width - indent` is below 1 (any 64-bit `width`). A line ends at a line
// feed, else at the last space that fits, else at the next space or line feed (a longer word stays whole).
// `wrapText("a b c", 3, 0)` gives "a\nb c": the chunk "a b" breaks at its last space.
std::string wrapText(std::string_view text, long long width, long long indent);

} // namespace cli
