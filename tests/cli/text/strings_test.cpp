// Joining texts.
#include "cli/text/strings.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace cli::text {
namespace {

TEST(Join, PutsTheSeparatorBetweenEveryTwoPartsEmptyOnesIncluded) {
  struct Case {
    std::vector<std::string> parts;
    std::string joined;
  };
  const Case cases[] = {
      {{}, ""},
      {{""}, ""},
      {{"a"}, "a"},
      {{"a", "b"}, "a', 'b"},
      {{"", ""}, "', '"},
      {{"", "a"}, "', 'a"},
      {{"a", "", "b"}, "a', '', 'b"},
  };
  for (const Case& c : cases) EXPECT_EQ(join(c.parts, "', '"), c.joined);
  const std::string_view views[] = {"x", "y"};
  EXPECT_EQ(join(views, " "), "x y");
}

} // namespace
} // namespace cli::text
