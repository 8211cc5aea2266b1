// Grapheme clusters, their counts and prefixes, and the case rules that names use.
#include "cli/text/graphemes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace cairn::text {
namespace {

// The expected clusters are views of string literals, which live as long as the program, so they
// do not depend on `text`.
struct ClusterCase {
  std::string text;
  std::vector<std::string_view> clusters;
};

TEST(Graphemes, SplitsIntoUserPerceivedCharacters) {
  // Literals such as "\xff" "a" are split because a hexadecimal escape takes in every hexadecimal
  // digit after it, and "a" is one. Regional indicators pair up from the left, so four of them
  // make two clusters, while zero-width joiners hold three emoji together as one.
  const ClusterCase cases[] = {
      {"", {}},
      {"abc", {"a", "b", "c"}},
      {"\u00e9t\u00e9", {"\u00e9", "t", "\u00e9"}}, // precomposed
      {"e\u0301x", {"e\u0301", "x"}},               // combining accent
      {"a\u0301\u0302b", {"a\u0301\u0302", "b"}},   // two marks
      {"a\r\nb", {"a", "\r\n", "b"}},               // CRLF is one
      {"a\rb\n", {"a", "\r", "b", "\n"}},
      {"\xff"
       "a",
       {"\xff", "a"}}, // invalid byte
      {"\xe2\x82"
       "a",
       {"\xe2", "\x82", "a"}},            // truncated sequence
      {"\xff\u0301", {"\xff", "\u0301"}}, // mark after invalid byte
      {"\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA", {"\U0001F1EB\U0001F1F7", "\U0001F1E9\U0001F1EA"}},
      {"\U0001F469\u200D\U0001F469\u200D\U0001F467!", {"\U0001F469\u200D\U0001F469\u200D\U0001F467", "!"}},
      {"\u1100\u1161\u11A8", {"\u1100\u1161\u11A8"}}, // Hangul jamo
  };
  for (const ClusterCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(graphemes(c.text), c.clusters);
    EXPECT_EQ(graphemeCount(c.text), c.clusters.size());
    std::vector<std::string_view> walked;
    std::string_view text = c.text;
    // Each round starts where the last cluster ended, so the loop finishes only if clusterEnd
    // returns more than `begin`. For "a\r\nb" the ends are 1, 3 and 4; empty text never enters the
    // loop.
    for (std::size_t begin = 0, end = 0; begin < text.size(); begin = end) {
      end = clusterEnd(text, begin);
      walked.push_back(text.substr(begin, end - begin));
    }
    EXPECT_EQ(walked, c.clusters);
  }
}

TEST(Graphemes, PrefixBytesCoverWholeClusters) {
  struct Case {
    std::string text;
    std::size_t count;
    std::size_t bytes;
  };
  const Case cases[] = {
      {"abc", 0, 0},
      {"abc", 2, 2},
      {"abc", 9, 3},
      {"e\u0301x", 1, 3},
      {"\xff"
       "ab",
       1, 1},
      {"a\r\nb", 2, 3},
      {"", 1, 0},
  };
  for (const Case& c : cases) {
    // The count is part of the trace because "abc" occurs in several cases.
    SCOPED_TRACE(c.text + " " + std::to_string(c.count));
    EXPECT_EQ(prefixBytes(c.text, c.count), c.bytes);
  }
}

TEST(Case, ClassifiesFirstCodePoint) {
  struct Case {
    std::string character;
    bool upper;
    bool lower;
  };
  // Upper and lower are separate answers, not opposites: digits, dashes, empty text and invalid
  // bytes are neither. A combining mark after the first code point changes nothing.
  const Case cases[] = {
      {"A", true, false},       {"a", false, true},       {"\u00c9", true, false}, // É
      {"\u00e9", false, true},  {"E\u0301", true, false}, {"\u2167", true, false}, // Roman numeral eight
      {"\u01c5", false, false}, // title case Dž is neither
      {"1", false, false},      {"-", false, false},      {"", false, false},      {"\xff", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.character);
    EXPECT_EQ(isUppercase(c.character), c.upper);
    EXPECT_EQ(isLowercase(c.character), c.lower);
  }
}

TEST(Case, MapsEveryCodePointAndKeepsInvalidBytes) {
  struct Case {
    std::string text;
    std::string lower;
    std::string upper;
  };
  const Case cases[] = {
      {"", "", ""},
      {"MixedCase-09", "mixedcase-09", "MIXEDCASE-09"},
      {"\u00c9t\u00e9X", "\u00e9t\u00e9x", "\u00c9T\u00c9X"},
      {"E\u0301", "e\u0301", "E\u0301"},
      {"\u03a3\u03b1", "\u03c3\u03b1", "\u03a3\u0391"},
      {"\xff"
       "Ab\xc3",
       "\xff"
       "ab\xc3",
       "\xff"
       "AB\xc3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(lowercased(c.text), c.lower);
    EXPECT_EQ(uppercased(c.text), c.upper);
  }
}

} // namespace
} // namespace cairn::text
