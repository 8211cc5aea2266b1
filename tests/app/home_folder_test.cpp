#include "app/home_folder.hpp"
#include "tests/support/fake_environment.hpp"

#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace {

TEST(HomeFolder, TakesAnAbsoluteHomeElseThePasswordDatabase) {
  const passwd* entry = getpwuid(getuid());
  ASSERT_NE(entry, nullptr);
  const std::string database = entry->pw_dir;
  struct Case {
    const char* name;
    std::map<std::string, std::string> variables;
    std::string expected;
  };
  const Case cases[] = {
      {"absolute HOME", {{"HOME", "/Users/example"}}, "/Users/example"},
      {"HOME is the root", {{"HOME", "/"}}, "/"},
      {"HOME with a trailing slash", {{"HOME", "/Users/example/"}}, "/Users/example/"},
      {"HOME not set", {}, database},
      {"HOME empty", {{"HOME", ""}}, database},
      {"HOME relative", {{"HOME", "Users/example"}}, database},
      {"HOME a tilde", {{"HOME", "~"}}, database},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(app::homeFolder(testing_support::fakeEnvironment(c.variables)), c.expected);
  }
}

TEST(PropertyListPath, JoinsWithExactlyOneSlash) {
  struct Case {
    const char* home;
    const char* identifier;
    const char* expected;
  };
  const Case cases[] = {
      {"/Users/example", "sample-agent", "/Users/example/Library/LaunchAgents/sample-agent.plist"},
      {"/Users/example/", "sample-agent", "/Users/example/Library/LaunchAgents/sample-agent.plist"},
      {"/Users/example//", "sample-agent", "/Users/example/Library/LaunchAgents/sample-agent.plist"},
      {"/", "x", "/Library/LaunchAgents/x.plist"},
      {"//", "x", "/Library/LaunchAgents/x.plist"},
      {"/Users/example", "", "/Users/example/Library/LaunchAgents/.plist"},
      {"/Users/example", "com.corvallo.agent",
       "/Users/example/Library/LaunchAgents/com.corvallo.agent.plist"},
      // The identifier is used as given: neither checked nor escaped.
      {"/Users/example", "my agent %20", "/Users/example/Library/LaunchAgents/my agent %20.plist"},
      {"/Users/example", "a/b", "/Users/example/Library/LaunchAgents/a/b.plist"},
      {"/Users/example", "..", "/Users/example/Library/LaunchAgents/...plist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.home) + " + " + c.identifier);
    EXPECT_EQ(app::propertyListPath(c.home, c.identifier), c.expected);
  }
}

TEST(AppendingPathComponent, LeavesNoDoubleOrTrailingSlash) {
  struct Case {
    const char* base;
    const char* component;
    const char* expected;
  };
  const Case cases[] = {
      {"/a", "b", "/a/b"},     {"/a/", "b", "/a/b"}, {"/a", "/b", "/a/b"}, {"/a//", "//b//", "/a/b"},
      {"/a", "b/c", "/a/b/c"}, {"/", "b", "/b"},     {"/a", "", "/a"},     {"/", "", "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.base) + " + " + c.component);
    EXPECT_EQ(app::appendingPathComponent(c.base, c.component), c.expected);
  }
}

} // namespace
