// The helper as installed (the release build, linked statically on Linux) and as tested, run by
// a user id that the password database may not list, with HOME unset, empty or relative: the
// home folder is found, or the clear error is given; the program never crashes.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/hostile/helper_texts.hpp"
#include "tests/hostile/hostile_process.hpp"
#include "tests/support/temporary_folder.hpp"

namespace {

using namespace hostile_testing;
using testing_support::ProcessOutput;

const std::vector<std::string> kReload = {"reload-launch-agent", "--service-identifier", "agent"};
const std::string kNoHomeFolder = "Error: The home folder of the current user could not be found.\n";

// The user ids from 54321 on that the password database does not list; the first of them.
uid_t unlistedUser() {
  uid_t id = 54321;
  while (getpwuid(id) != nullptr)
    ++id;
  return id;
}

TEST(HostileUser, AnyUserGetsItsHomeFolderOrTheClearError) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can run the helper as another user";
  // Copies that any user may run, wherever the builds are.
  testing_support::TemporaryFolder folder("helper-user");
  chmod(folder.path().c_str(), 0755);
  struct Build {
    const char* name;
    std::string source;
  };
  std::vector<Build> builds = {{"tested", kHelper}};
#ifdef HELPER_RELEASE_BINARY_PATH
  builds.push_back({"release", HELPER_RELEASE_BINARY_PATH});
#endif
  const passwd* nobody = getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  const uid_t listed = nobody->pw_uid;
  const uid_t unlisted = unlistedUser();
  struct Case {
    uid_t user;
    std::vector<std::string> environment;
    std::string err;
  };
  const Case cases[] = {
      {unlisted, {}, kNoHomeFolder},
      {unlisted, {"HOME="}, kNoHomeFolder},
      {unlisted, {"HOME=relative/home"}, kNoHomeFolder},
      // A listed user's home is found; the reload then fails to start the missing launchctl.
      {listed, {}, "Error: No such file or directory\n"},
  };
  for (const Build& build : builds) {
    const std::string copy = folder.pathOf(build.name);
    std::filesystem::copy_file(build.source, copy);
    chmod(copy.c_str(), 0755);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(build.name) + " as " + std::to_string(c.user) + " " +
                   testing::PrintToString(c.environment));
      std::vector<std::string> words = {std::to_string(c.user), copy};
      words.insert(words.end(), kReload.begin(), kReload.end());
      ProcessOutput result = runAs({.environment = c.environment}, HELPER_AS_USER_PATH, words);
      expectWellFormed(result);
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.err, c.err);
    }
  }
}

} // namespace
