// The helper as installed (the release build, linked statically on Linux) and as tested, run by
// a user id that the password database may not list, with HOME unset, empty or relative, with a
// password file of its own bound over the system's, and with few descriptors or little memory:
// the home folder is found, or the clear error is given; the program never crashes, never waits
// on the password file, and unloads and loads the same property list.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tests/hostile/helper_texts.hpp"
#include "tests/hostile/hostile_process.hpp"
#include "tests/hostile/tool_folder.hpp"
#include "tests/support/temporary_folder.hpp"

namespace {

using namespace hostile_testing;
using namespace std::chrono_literals;
using namespace std::string_literals;
using testing_support::ProcessOutput;

const std::vector<std::string> kReload = {"reload-launch-agent", "--service-identifier", "agent"};
const std::string kNoHomeFolder = "Error: The home folder of the current user could not be found.\n";
// The home folder was found: the reload went on to start a tool that does not exist.
const std::string kNoTool = "Error: No such file or directory\n";

// The user ids from 54321 on that the password database does not list; the first of them.
uid_t unlistedUser() {
  uid_t id = 54321;
  while (getpwuid(id) != nullptr)
    ++id;
  return id;
}

// The builds that a case applies to.
enum class Builds {
  All,
  WithTool,      // those that take the tool to start in place of launchctl
  StaticReaders, // those that read /etc/passwd themselves and are linked statically
};

TEST(HostileUser, AnyUserGetsItsHomeFolderOrTheClearError) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can run the helper as another user";
  // Copies that any user may run, wherever the builds are.
  testing_support::TemporaryFolder folder("helper-user");
  chmod(folder.path().c_str(), 0755);
  struct Build {
    const char* name;
    std::string source;
    bool takesTool;
    bool staticReader;
    bool sanitized;
  };
  std::vector<Build> builds = {{"tested", HELPER_WITH_TOOL_PATH, true, false, kSanitized}};
#ifdef HELPER_RELEASE_BINARY_PATH
#ifdef __linux__
  builds.push_back({"release", HELPER_RELEASE_BINARY_PATH, false, true, false});
#else
  builds.push_back({"release", HELPER_RELEASE_BINARY_PATH, false, false, false});
#endif
#endif
  const passwd* nobody = getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  const uid_t listed = nobody->pw_uid;
  const uid_t unlisted = unlistedUser();
  // The password-file entry of the unlisted user with the home folder `home`.
  auto entry = [&](const std::string& home) {
    const std::string id = std::to_string(unlisted);
    return "u:x:" + id + ":" + id + "::" + home + ":/bin/sh\n";
  };
  // Password files to bind over the system's. A home taken up to the NUL would be /home/u.
  const std::string nulInHome = folder.write("nul-in-home", entry("/home/u\0evil"s));
  // 200 MB, the user's entry first.
  const std::string large = folder.write("large", entry("/home/u"));
  std::filesystem::resize_file(large, 200'000'000);
  const std::string fifo = folder.pathOf("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  // Rewritten before each run; the stand-in changes it while unload runs.
  const std::string changing = folder.pathOf("changing");
  // A stand-in that the unlisted user can run, and that logs into its folder.
  ToolFolder tool;
  chmod(tool.folder().c_str(), 0777);
  struct Case {
    uid_t user;
    std::vector<std::string> environment{};
    std::string err{};
    int status = 1;
    Builds builds = Builds::All;
    std::string passwordFile{};     // bound over /etc/passwd; the system's when empty
    std::string startingContents{}; // written to `passwordFile` before each run, when not empty
    std::string tool{};             // the stand-in's script; the tool is missing when empty
    std::string log{};              // what the stand-in logged
    long addressSpaceKiB = 0;
    long openFiles = 0;
    std::chrono::milliseconds waitLimit{0}; // a bound on the wait, not a measure of speed
  };
  // The case of a password file that `change` (a shell command whose output replaces the file's
  // contents) changes while the stand-in unloads.
  auto changedOnUnload = [&](const std::string& change) {
    return Case{.user = unlisted,
                .err = "",
                .status = 0,
                .builds = Builds::WithTool,
                .passwordFile = changing,
                .startingContents = entry("/first"),
                .tool = "[ \"$1\" = unload ] && " + change + " >" + changing + "; exit 0",
                .log = "call unload /first/Library/LaunchAgents/agent.plist\n"
                       "call load /first/Library/LaunchAgents/agent.plist\n"};
  };
  const Case cases[] = {
      {unlisted, {}, kNoHomeFolder},
      {unlisted, {"HOME="}, kNoHomeFolder},
      {unlisted, {"HOME=relative/home"}, kNoHomeFolder},
      // A listed user's home is found; the reload then fails to start the missing launchctl.
      {listed, {}, "Error: No such file or directory\n"},
      {.user = unlisted, .err = kNoHomeFolder, .builds = Builds::StaticReaders, .passwordFile = nulInHome},
      // Read no further than the user's entry, in little memory.
      {.user = unlisted, .err = kNoTool, .passwordFile = large, .addressSpaceKiB = 262144},
      // Neither a device without end nor a FIFO without a writer holds the helper.
      {.user = unlisted, .err = kNoHomeFolder, .passwordFile = "/dev/zero", .waitLimit = 1s},
      {.user = unlisted,
       .err = kNoHomeFolder,
       .builds = Builds::StaticReaders,
       .passwordFile = fifo,
       .waitLimit = 1s},
      // The password file names another home, or none, once unload runs: load gets unload's path.
      changedOnUnload("printf %s '" + entry("/second") + "'"),
      changedOnUnload(":"),
      // No descriptor left to open the password file with: the reason is named. (A dynamically
      // linked program cannot even be loaded with so few.)
      {.user = listed,
       .err = "Error: The home folder of the current user could not be read: Too many open files.\n",
       .builds = Builds::StaticReaders,
       .openFiles = 3},
  };
  // A container may forbid the mount namespace that the binding needs.
  const bool canBind =
      runAs({}, HELPER_AS_USER_PATH, {"--password-file", "/etc/passwd", "0", "/bin/sh", "-c", "exit 0"})
          .status == 0;
  if (!canBind)
    std::cerr << "No password file can be bound over /etc/passwd here: those cases are left out.\n";
  for (const Build& build : builds) {
    const std::string copy = folder.pathOf(build.name);
    std::filesystem::copy_file(build.source, copy);
    chmod(copy.c_str(), 0755);
    for (const Case& c : cases) {
      if ((c.builds == Builds::WithTool && !build.takesTool) ||
          (c.builds == Builds::StaticReaders && !build.staticReader) || (!c.passwordFile.empty() && !canBind))
        continue;
      // The sanitizer's runtime needs more memory and descriptors than these limits leave.
      if (build.sanitized && (c.addressSpaceKiB > 0 || c.openFiles > 0)) continue;
      SCOPED_TRACE(std::string(build.name) + " as " + std::to_string(c.user) + " " +
                   testing::PrintToString(c.environment) + " password file " + c.passwordFile +
                   " address space " + std::to_string(c.addressSpaceKiB) + " KiB, open files " +
                   std::to_string(c.openFiles));
      if (!c.startingContents.empty()) {
        std::ofstream(c.passwordFile, std::ios::binary | std::ios::trunc) << c.startingContents;
        chmod(c.passwordFile.c_str(), 0666);
      }
      tool.clearLog();
      if (!c.tool.empty()) tool.script(c.tool);
      std::vector<std::string> words;
      if (!c.passwordFile.empty()) words.insert(words.end(), {"--password-file", c.passwordFile});
      if (c.openFiles > 0) words.insert(words.end(), {"--open-files", std::to_string(c.openFiles)});
      words.insert(words.end(), {std::to_string(c.user), copy});
      if (build.takesTool)
        words.push_back(c.tool.empty() ? folder.pathOf("missing-launchctl") : tool.toolPath());
      words.insert(words.end(), kReload.begin(), kReload.end());
      ProcessOutput result = runAs(
          {.environment = c.environment, .addressSpaceKiB = c.addressSpaceKiB, .waitLimit = c.waitLimit},
          HELPER_AS_USER_PATH, words);
      EXPECT_FALSE(result.overran) << "still running after " << c.waitLimit.count() << " ms";
      expectWellFormed(result);
      EXPECT_EQ(result.status, c.status);
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.err, c.err);
      EXPECT_EQ(tool.log(), c.log);
    }
  }
}

} // namespace
