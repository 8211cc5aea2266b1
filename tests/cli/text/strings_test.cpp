// Joining texts, indenting lines, hexadecimal bytes and decimal numbers.
#include "cli/text/strings.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cairn::text {
namespace {

TEST(Join, PutsTheSeparatorBetweenEveryTwoPartsEmptyOnesIncluded) {
  struct Case {
    std::vector<std::string> parts;
    std::string joined;
  };
  // n parts get n - 1 separators, so no parts and one empty part both give empty text, while two
  // empty parts give exactly one separator.
  const Case cases[] = {
      {{}, ""},
      {{""}, ""},
      {{"a"}, "a"},
      {{"a", "b"}, "a', 'b"},
      {{"", ""}, "', '"},
      {{"", "a"}, "', 'a"},
      {{"a", "", "b"}, "a', '', 'b"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(join(c.parts, "', '"), c.joined);
  // The parts may also be an array of string views, not only a vector of strings.
  const std::string_view views[] = {"x", "y"};
  EXPECT_EQ(join(views, " "), "x y");
}

TEST(Indent, PutsSpacesBeforeEveryLineButEmptyOnesFromTheFirstOrTheSecondLine) {
  struct Case {
    std::string text;
    std::size_t spaces;
    std::string everyLine;
    std::string hanging;
  };
  // The two results differ only in the first line, and not even there when that line is empty, as
  // in "\nb". After the final newline of "a\n" comes an empty line, which gets no spaces. Spaces
  // already in the text are kept and the new ones added: "  x" with 1 becomes three spaces and
  // "x".
  const Case cases[] = {
      {"", 7, "", ""},
      {"tool <subcommand>", 7, "       tool <subcommand>", "tool <subcommand>"},
      {"a\nb\n\nc", 2, "  a\n  b\n\n  c", "a\n  b\n\n  c"},
      {"a\n\nb", 2, "  a\n\n  b", "a\n\n  b"},
      {"a\n", 4, "    a\n", "a\n"},
      {"\nb", 3, "\n   b", "\n   b"},
      {"  x\ny", 1, "   x\n y", "  x\n y"},
      {"a\nb", 0, "a\nb", "a\nb"},
      {"\n\n", 2, "\n\n", "\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(indentLines(c.text, c.spaces), c.everyLine);
    EXPECT_EQ(hangingIndent(c.text, c.spaces), c.hanging);
  }
}

TEST(HexBytes, WritesTwoLowerCaseDigitsPerByte) {
  struct Case {
    std::string text;
    std::string hex;
  };
  // The length 4 is needed because the text starts with a zero byte, at which a plain literal
  // would end. Bytes from 0x80 up, negative where char is signed, must still give two digits, as
  // \xff gives "ff".
  const Case cases[] = {
      {"", ""},
      {"a b", "612062"},
      {"@", "40"},
      {"\xc3\xa9", "c3a9"},
      {std::string("\0\x0f\x10\xff", 4), "000f10ff"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(hexBytes(c.text), c.hex) << c.hex;
}

// decimalNumber takes digits alone, so it refuses even "+42" and "-0". signedDecimalNumber takes
// one leading sign, but not a sign without digits or two signs.
TEST(DecimalNumbers, TakeWholeTextsOfDigitsWithinRange) {
  constexpr long long kMin = std::numeric_limits<long long>::min();
  constexpr long long kMax = std::numeric_limits<long long>::max();
  // An empty optional means that the text is refused by that function.
  struct Case {
    std::string text;
    std::optional<int> asInt;
    std::optional<std::size_t> asSize;
    std::optional<long long> signedValue;
  };
  // Each limit is tried with the number just past it: 2147483647 fits int and 2147483648 does not.
  // 9223372036854775808 is too large for long long, yet with a minus it is the smallest value, so
  // the sign has to count in the range check. Leading zeros do not mean octal, and "0x50" is
  // refused whole rather than read as 0.
  const Case cases[] = {
      {"0", 0, 0, 0},
      {"007", 7, 7, 7},
      {"42", 42, 42, 42},
      {"2147483647", 2147483647, 2147483647u, 2147483647},
      {"2147483648", std::nullopt, 2147483648u, 2147483648LL},
      {"18446744073709551615", std::nullopt, std::numeric_limits<std::size_t>::max(), std::nullopt},
      {"18446744073709551616", std::nullopt, std::nullopt, std::nullopt},
      {"9223372036854775807", std::nullopt, 9223372036854775807u, kMax},
      {"9223372036854775808", std::nullopt, 9223372036854775808u, std::nullopt},
      {"-9223372036854775808", std::nullopt, std::nullopt, kMin},
      {"-9223372036854775809", std::nullopt, std::nullopt, std::nullopt},
      {"-5", std::nullopt, std::nullopt, -5},
      {"+42", std::nullopt, std::nullopt, 42},
      {"-0", std::nullopt, std::nullopt, 0},
      {"", std::nullopt, std::nullopt, std::nullopt},
      {"+", std::nullopt, std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt, std::nullopt},
      {"+-1", std::nullopt, std::nullopt, std::nullopt},
      {"--1", std::nullopt, std::nullopt, std::nullopt},
      {" 8", std::nullopt, std::nullopt, std::nullopt},
      {"8 ", std::nullopt, std::nullopt, std::nullopt},
      {"8a", std::nullopt, std::nullopt, std::nullopt},
      {"0x50", std::nullopt, std::nullopt, std::nullopt},
      {"1e3", std::nullopt, std::nullopt, std::nullopt},
      {"\xd9\xa8", std::nullopt, std::nullopt, std::nullopt}, // an Arabic-Indic digit
  };
  for (const Case& c : cases) {
    // The quotes make the spaces of " 8" and "8 " visible in a failure message.
    SCOPED_TRACE('"' + c.text + '"');
    EXPECT_EQ(decimalNumber<int>(c.text), c.asInt);
    EXPECT_EQ(decimalNumber<std::size_t>(c.text), c.asSize);
    EXPECT_EQ(signedDecimalNumber(c.text), c.signedValue);
  }
}

} // namespace
} // namespace cairn::text
