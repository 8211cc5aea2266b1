// Word wrapping by user-perceived characters.
#include "cli/help/wrap.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace cairn {
namespace {

constexpr long long kMax = std::numeric_limits<long long>::max();
constexpr long long kMin = std::numeric_limits<long long>::min();

TEST(WrapText, BreaksChunksByTheirRules) {
  struct Case {
    std::string text;
    long long width;
    long long indent;
    std::string expected;
  };
  const std::string pad(26, ' ');
  const Case cases[] = {
      {"", 80, 0, ""},
      {"a b c", 3, 0, "a\nb c"}, // the chunk "a b" breaks at its last space
      {"a b c", 5, 0, "a b c"},  // the chunk reaches the end
      {"Show help information.", 40, 26, pad + "Show help\n" + pad + "information."},
      {"Reload the launch agent", 40, 26, pad + "Reload the\n" + pad + "launch agent"},
      {"abcdef gh ij", 3, 0, "abcdef\ngh\nij"},     // a long word runs to the next space
      {"abcdef", 3, 1, " abcdef"},                  // and without one stays whole
      {"abcdef\ngh ij", 3, 1, " abcdef\n gh\n ij"}, // a line feed ends a long word too
      {"abcdef\r\n", 3, 0, "abcdef\n"},
      {"aaaa bb\ncc", 5, 0, "aaaa\nbb\ncc"},
      {"ab\ncd\nef gh", 6, 0, "ab\ncd\nef gh"}, // every line feed in the chunk
      {"a\n\nb", 80, 2, "  a\n\n  b"},          // empty lines stay empty
      {"abc\n", 80, 2, "  abc\n"},              // a final line feed keeps its line
      {"\n", 80, 2, "\n"},
      {"ab ", 2, 0, "ab\n"},                 // a space at the end leaves an empty line
      {"a\r\nb c\r\n", 80, 1, " a\n b c\n"}, // CRLF ends lines like a line feed
      {"x\ry z", 3, 0, "x\ry\nz"},           // a lone carriage return is a character
      {"\u00e9t\u00e9 \u00e9t\u00e9", 7, 0, "\u00e9t\u00e9 \u00e9t\u00e9"}, // 7 characters, 11 bytes
      {"\u00e9t\u00e9 \u00e9t\u00e9", 6, 0, "\u00e9t\u00e9\n\u00e9t\u00e9"},
      {"e\u0301e\u0301 e\u0301e\u0301", 5, 0, "e\u0301e\u0301 e\u0301e\u0301"},
      {"\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA x", 4, 0, "\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA x"},
      {"\xff\xfe \xff", 3, 1, " \xff\xfe\n \xff"}, // invalid bytes count one each
      {"\xff\xfe \xff", 4, 0, "\xff\xfe \xff"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << "\" " << c.width << " " << c.indent);
    EXPECT_EQ(wrapText(c.text, c.width, c.indent), c.expected);
  }
}

TEST(WrapText, IsEmptyWhenNoCharacterFits) {
  struct Case {
    long long width;
    long long indent;
  };
  const Case cases[] = {{0, 0}, {-1, 0}, {26, 26}, {25, 26}, {kMin, 0}, {kMin, 8}, {kMin, kMax}, {-5, kMax}};
  for (const Case& c : cases)
    EXPECT_EQ(wrapText("a b\nc", c.width, c.indent), "") << c.width << " " << c.indent;
}

TEST(WrapText, TakesHugeWidthsWithoutOverflow) {
  EXPECT_EQ(wrapText("a b\nc", 1, 0), "a\nb\nc");
  EXPECT_EQ(wrapText("a b\nc", kMax, 0), "a b\nc");
  EXPECT_EQ(wrapText("a b\nc", kMax, 2), "  a b\n  c");
  EXPECT_EQ(wrapText("a b\nc", kMax, -3), "a b\nc");
  EXPECT_EQ(wrapText("a b\nc", 2, kMin), "a b\nc");
}

} // namespace
} // namespace cairn
