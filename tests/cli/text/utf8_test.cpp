// Checking UTF-8 and replacing its ill-formed parts.
#include "cli/text/utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "cli/text/strings.hpp"

namespace cairn::text {
namespace {

TEST(ValidUtf8, ReplacesEachMaximalIllFormedSubpartWithOneReplacementCharacter) {
  struct Case {
    std::string_view text;
    std::string_view mended; // "?" stands for U+FFFD
  };
  const Case cases[] = {
      {"", ""},
      {"plain ascii, longer than a word", "plain ascii, longer than a word"},
      {"\x7F\xC2\x80\xDF\xBF", "\x7F\xC2\x80\xDF\xBF"},                         // U+007F, U+0080, U+07FF
      {"\xE0\xA0\x80\xEF\xBF\xBF", "\xE0\xA0\x80\xEF\xBF\xBF"},                 // U+0800, U+FFFF
      {"\xED\x9F\xBF\xEE\x80\x80", "\xED\x9F\xBF\xEE\x80\x80"},                 // around the surrogates
      {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"}, // U+10000, U+10FFFF
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"\x80", "?"}, // a continuation byte alone
      {"a\x80\xBF"
       "b",
       "a??b"},           // each stray continuation byte on its own
      {"\xC0\xAF", "??"}, // lead bytes that only start overlong forms
      {"\xC1\xBF", "??"},
      {"\xF5\x80\x80\x80", "????"}, // beyond U+10FFFF from the lead byte on
      {"\xFE\xFF", "??"},
      {"\xE0\x80\x80", "???"},      // overlong three-byte form
      {"\xF0\x80\x80\x80", "????"}, // overlong four-byte form
      {"\xED\xA0\x80", "???"},      // a surrogate
      {"\xF4\x90\x80\x80", "????"}, // above U+10FFFF
      {"caf\xC3", "caf?"},          // cut short at the end
      {"\xE2\x82", "?"},
      {"\xF0\x9F\x98", "?"},
      {"\xC3"
       "a",
       "?a"},                            // cut short by an ASCII byte, which is kept
      {"\xE2\x82\xC3\xA9", "?\xC3\xA9"}, // cut short by the lead of a well-formed sequence
      {"\xE2\x82\xE2\x82\xAC", "?\xE2\x82\xAC"},
      {"a\xF1\x80\x80\xE1\x80\xC2"
       "b\x80"
       "c\x80\xBF"
       "d",
       "a???b?c??d"},
      {"eight ok\xFF"
       "and more text after",
       "eight ok?and more text after"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(hexBytes(c.text));
    std::string expected;
    for (char ch : c.mended)
      expected += ch == '?' ? std::string(kReplacementCharacter) : std::string(1, ch);
    std::string out = "kept:";
    appendValidUtf8(out, c.text);
    EXPECT_EQ(out, "kept:" + expected);
    EXPECT_EQ(isValidUtf8(c.text), expected == c.text);
  }
}

} // namespace
} // namespace cairn::text
