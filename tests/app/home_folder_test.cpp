/*
 * Checks how the user's home folder is found and how paths are built beneath it. HOME comes first,
 * then the user database, which is tested in two layers: a parser given the file's text and a
 * reader given its path. A lookup ends as a path, as not found, or as unreadable with an errno,
 * and the tests compare the whole result. The reader works on real files in a temporary folder,
 * and its failures are provoked by using up the descriptors or taking away the permissions. The
 * last two tests compare joined paths as plain text.
 */
#include "app/home_folder.hpp"
#include "tests/support/fake_environment.hpp"
#include "tests/support/no_free_descriptor.hpp"
#include "tests/support/temporary_folder.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <variant>

namespace {

TEST(HomeFolder, TakesAnAbsoluteHomeElseThePasswordDatabase) {
  const passwd* entry = getpwuid(getuid());
  ASSERT_NE(entry, nullptr);
  // Copied at once: getpwuid returns storage that a later lookup in the user database may
  // overwrite, and homeFolder may make one below.
  const std::string database = entry->pw_dir;
  struct Case {
    const char* name;
    std::map<std::string, std::string> variables;
    std::string expected;
  };
  // A value that starts with a slash is taken unchanged, trailing slash included. An empty or
  // relative one counts as if HOME were not set, and "~" is such a relative value: it is not
  // expanded.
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
    EXPECT_EQ(app::homeFolder(testing_support::fakeEnvironment(c.variables)),
              app::HomeFolderLookup(c.expected));
  }
}

TEST(HomeInPasswordFile, TakesTheFirstEntryOfTheUser) {
  // The lines "sign" and "space" stand before "ann" on purpose: strtoul, for one, reads both
  // "+1000" and " 1000" as 1000, so a lenient parser would answer "/sign" or "/space". The number
  // of "huge" is 2^64, one more than 64 bits hold. "broken" ends before its home field and must be
  // passed over without ending the search.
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
  // No value stands both for a user who is not listed and for one whose listed home is unusable,
  // so a caller cannot tell the two apart.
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
  // The lines are 30 to 39 bytes long and come to 74,670 bytes, with uid 1999 on the last of them,
  // so a reader that stops after its first buffer misses it.
  for (int uid = 0; uid < 2000; ++uid)
    contents += "user" + std::to_string(uid) + ":x:" + std::to_string(uid) + ":0::/home/u" +
                std::to_string(uid) + ":/bin/sh\n";
  const std::string path = folder.write("passwd", contents);
  EXPECT_EQ(app::passwordFileHome(path.c_str(), 1999), app::HomeFolderLookup("/home/u1999"));
  EXPECT_EQ(app::passwordFileHome(path.c_str(), 2000), app::HomeFolderLookup(app::HomeFolderNotFound{}));
  // A missing file gives the same answer as an unlisted user; it does not count as a failed read,
  // unlike the open failures tested further down.
  EXPECT_EQ(app::passwordFileHome(folder.pathOf("missing").c_str(), 0),
            app::HomeFolderLookup(app::HomeFolderNotFound{}));
}

// The s suffix on the literals keeps the bytes after an embedded NUL. A std::string made from the
// plain literal would end at the NUL, and the case would lose what it tests.
TEST(PasswordFileHome, TakesTheFirstEntryOfALineThatAPathCanHold) {
  using namespace std::string_literals;
  const app::HomeFolderLookup notFound = app::HomeFolderNotFound{};
  const std::string entry = "u:x:4242:4242::/home/u:/bin/sh\n";
  // The user's entry padded in its comment field to `size` bytes before the newline.
  auto entryOfSize = [](std::size_t size) {
    const std::string head = "u:x:4242:4242:";
    const std::string tail = ":/home/u:/bin/sh";
    // Head and tail take 14 and 16 bytes, so a size of 40 gets 10 filler bytes. A size below 30
    // would wrap around in the unsigned subtraction and ask for an impossible length.
    return head + std::string(size - head.size() - tail.size(), 'c') + tail + "\n";
  };
  struct Case {
    const char* name;
    std::string contents;
    app::HomeFolderLookup expected;
  };
  // Two kinds of bad line behave differently. A NUL in the home of the user's first entry settles
  // the answer as not found, even though a good entry follows, while an overlong line is skipped
  // and the search goes on behind it. The limit is inclusive and leaves out the newline.
  const Case cases[] = {
      // Taken up to the NUL, the home would be another folder, "/home/u".
      {"a NUL in the home", "u:x:4242:4242::/home/u\0evil:/bin/sh\n"s + entry, notFound},
      {"a NUL in the comment", "u:x:4242:4242:\0:/home/u:/bin/sh\n"s, "/home/u"},
      {"after a line longer than an entry can be",
       std::string(app::kLongestUserEntry + 1, 'x') + "\n" + entry, "/home/u"},
      {"on a line as long as an entry can be", entryOfSize(app::kLongestUserEntry), "/home/u"},
      {"on a line longer than an entry can be", entryOfSize(app::kLongestUserEntry + 1), notFound},
      {"without a final newline", entry.substr(0, entry.size() - 1), "/home/u"},
  };
  testing_support::TemporaryFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.write("passwd", c.contents);
    EXPECT_EQ(app::passwordFileHome(path.c_str(), 4242), c.expected);
  }
}

TEST(PasswordFileHome, ReadsNothingButARegularFileAndNamesWhyItCouldNot) {
  testing_support::TemporaryFolder folder;
  const std::string fifo = folder.pathOf("fifo");
  // Without the FIFO the path would merely be missing, which also gives not found, and the case
  // would pass without testing anything.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A FIFO without a writer would hold the open, and a device that never ends the read.
  for (const std::string& path : {fifo, std::string("/dev/zero"), folder.path()}) {
    SCOPED_TRACE(path);
    // A folder can be opened for reading and fails only at the read, with EISDIR, yet the answer
    // here is not found and not an unreadable database.
    EXPECT_EQ(app::passwordFileHome(path.c_str(), 0), app::HomeFolderLookup(app::HomeFolderNotFound{}));
  }
  const std::string file = folder.write("passwd", "root:x:0:0::/root:/bin/sh\n");
  {
    // The file is written before this point because creating it takes a descriptor as well. The
    // block ends the shortage before the next check.
    testing_support::NoFreeDescriptor exhausted;
    EXPECT_EQ(app::passwordFileHome(file.c_str(), 0),
              app::HomeFolderLookup(app::UserDatabaseUnreadable{EMFILE}));
  }
  // Root is not held back by permission bits: the open would succeed and give "/root".
  if (geteuid() != 0) {
    ASSERT_EQ(chmod(file.c_str(), 0), 0);
    EXPECT_EQ(app::passwordFileHome(file.c_str(), 0),
              app::HomeFolderLookup(app::UserDatabaseUnreadable{EACCES}));
  }
}

TEST(HomeFolder, NamesWhyTheUserDatabaseCouldNotBeRead) {
  app::HomeFolderLookup home;
  {
    // The answer leaves the block in a variable, so the checks run once descriptors are free
    // again. With no HOME given, the lookup has to go on to the user database.
    testing_support::NoFreeDescriptor exhausted;
    home = app::homeFolder(testing_support::fakeEnvironment());
  }
  // Only a path excuses the test. A plain not found falls through to the comparison and fails,
  // since it would hide the reason.
  if (std::holds_alternative<std::string>(home)) GTEST_SKIP() << "the system's lookup opens no descriptor";
  EXPECT_EQ(home, app::HomeFolderLookup(app::UserDatabaseUnreadable{EMFILE}));
}

TEST(PropertyListPath, JoinsWithExactlyOneSlash) {
  struct Case {
    const char* home;
    const char* identifier;
    const char* expected;
  };
  // Trailing slashes of the home are dropped first, so "/" and "//" shrink to nothing and the
  // result starts with a single slash. The identifier ".." gives the file name "...plist", which
  // is no step to the parent folder.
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
  // Slashes are trimmed from both ends of the component too, but kept inside it. An empty
  // component adds nothing, not even a slash, and the root stays "/" where plain trimming would
  // leave an empty path.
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
