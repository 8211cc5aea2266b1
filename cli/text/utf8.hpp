// Well-formed UTF-8: checking a text, and mending one that is not by putting the replacement
// character U+FFFD in place of each ill-formed part.
#pragma once

#include <string>
#include <string_view>

namespace cairn::text {

// U+FFFD REPLACEMENT CHARACTER, encoded.
inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// True when `text` is well-formed UTF-8: no stray continuation byte, no overlong form, no
// surrogate, nothing above U+10FFFF and no sequence cut short.
bool isValidUtf8(std::string_view text);

// Appends `text` to `out` with every maximal ill-formed subpart replaced by one U+FFFD: the
// bytes of a sequence up to the first byte that cannot continue it (that byte then starts
// anew), or a single byte that cannot start one. `appendValidUtf8(out, "a\xE2\x82" "b\xFF")`
// appends "a\uFFFDb\uFFFD".
void appendValidUtf8(std::string& out, std::string_view text);

} // namespace cairn::text
