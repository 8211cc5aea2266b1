// Word wrapping, counting user-perceived characters (grapheme clusters).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cairn {

// Appends `text` to `out` wrapped into lines of at most `width - indent` characters, each non-empty
// line prefixed by `indent` spaces, the lines joined by line feeds; nothing when `width - indent` is
// below 1 (any 64-bit `width`). A line ends at a line feed, else at the last space that fits, else
// at the next space or line feed (a longer word stays whole). Wrapping "a b c" at 3 appends
// "a\nb c": the chunk "a b" breaks at its last space.
void appendWrapped(std::string& out, std::string_view text, long long width, long long indent);
// The same with `firstIndent` spaces instead of `indent` before the first line (when it is not
// empty): for a text that goes on from a line already begun, such as a description beside its label.
void appendWrapped(std::string& out, std::string_view text, long long width, long long indent,
                   std::size_t firstIndent);

// `appendWrapped` into a new text: `wrapText("a b c", 3, 0)` gives "a\nb c".
std::string wrapText(std::string_view text, long long width, long long indent);

} // namespace cairn
