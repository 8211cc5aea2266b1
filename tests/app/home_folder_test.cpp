#include "app/home_folder.hpp"
#include "tests/support/fake_environment.hpp"
#include "tests/support/temporary_folder.hpp"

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

TEST(HomeInPasswordFile, TakesTheFirstEntryOfTheUser) {
  const std::string file = "root:x:0:0:root:/root:/bin/bash\n"
                           "+::::::\n"
                           "broken:x:1000\n"
                           "sign:x:+1000:0::/sign:/bin/sh\n"
                           "space:x: 1000:0::/space:/bin/sh\n"
                           "huge:x:18446744073709551616:0::/huge:/bin/sh\n"
                           "ann:x:1000:1000:Ann, Room 1:/home/ann:/bin/sh\n"
                           "again:x:1000:1000::/home/again:/bin/sh\n"
                           "colons:x:1001:1001::/home/a:b:/bin/sh\n"
                           "relative:x:1002:1002::home/relative:/bin/sh\n"
                           "empty:x:1003:1003:::/bin/sh\n"
                           "shell-less:x:1004:1004::/home/shell-less:\n"
                           "last:x:1005:1005::/home/last:/bin/sh";
  struct Case {
    uid_t uid;
    std::optional<std::string> home;
  };
  const Case cases[] = {
      {0, "/root"},
      {1000, "/home/ann"},  // not "/home/again", and no malformed number counts
      {1001, "/home/a"},    // the shell takes the rest of the line
      {1002, std::nullopt}, // a relative home
      {1003, std::nullopt}, // an empty home
      {1004, "/home/shell-less"},
      {1005, "/home/last"},  // without a final newline
      {54321, std::nullopt}, // not listed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uid);
    EXPECT_EQ(app::homeInPasswordFile(file, c.uid), c.home);
  }
}

TEST(PasswordFileHome, ReadsTheWholeFile) {
  testing_support::TemporaryFolder folder;
  // Entries beyond the first few kilobytes are found as well.
  std::string contents;
  for (int uid = 0; uid < 2000; ++uid)
    contents += "user" + std::to_string(uid) + ":x:" + std::to_string(uid) + ":0::/home/u" +
                std::to_string(uid) + ":/bin/sh\n";
  const std::string path = folder.write("passwd", contents);
  EXPECT_EQ(app::passwordFileHome(path.c_str(), 1999), "/home/u1999");
  EXPECT_EQ(app::passwordFileHome(path.c_str(), 2000), std::nullopt);
  EXPECT_EQ(app::passwordFileHome(folder.pathOf("missing").c_str(), 0), std::nullopt);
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
