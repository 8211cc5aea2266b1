#include "app/reload_launch_agent.hpp"

#include <cerrno>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/launchctl_runner.hpp"
#include "app/posix_process_runner.hpp"
#include "tests/app/outcome_summary.hpp"
#include "tests/app/scripted_runner.hpp"
#include "tests/support/agent_folder.hpp"
#include "tests/support/fake_environment.hpp"

namespace {

using app::ProcessEnd;
using app_testing::kRestartFailed;
using app_testing::kToolNotFound;
using app_testing::kToolNotPermitted;
using app_testing::outcomeSummary;
using app_testing::ScriptedRunner;
using testing_support::AgentFolder;

cairn::Environment environmentWithHome(const std::string& home) {
  return testing_support::fakeEnvironment({{"HOME", home}});
}

TEST(ReloadLaunchAgent, UnloadsThenLoadsAndReportsOnlyTheLoad) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> arrangements;
    std::string expected;
  };
  // When both steps fail, one error is reported, that of the load. Statuses 1 and 5 give the same
  // text, as the number is not passed on.
  const Case cases[] = {
      {"both succeed", {}, "none"},
      {"unload fails", {{"unload.status", "1"}}, "none"},
      {"unload is killed", {{"unload.signal", "KILL"}}, "none"},
      {"load fails", {{"load.status", "1"}}, kRestartFailed},
      {"load fails with another status", {{"load.status", "5"}}, kRestartFailed},
      {"both fail", {{"unload.status", "1"}, {"load.status", "1"}}, kRestartFailed},
      {"load is killed", {{"load.signal", "KILL"}}, kRestartFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder per case: a left-over "unload.status" or an older log would leak into the next
    // one.
    AgentFolder agents;
    for (const auto& [file, contents] : c.arrangements)
      agents.arrange(file, contents);
    app::PosixProcessRunner processes;
    const app::LaunchctlRunner launchctl(processes, HELPER_FAKE_LAUNCHCTL);
    EXPECT_EQ(
        outcomeSummary(app::reloadLaunchAgent("sample-agent", launchctl, environmentWithHome(agents.home()))),
        c.expected);
    // Holds for a failed or killed unload as well, which must not keep the load from running.
    EXPECT_EQ(agents.log(), AgentFolder::expectedLog({"unload", "load"}, agents.plist("sample-agent")));
  }
}

TEST(ReloadLaunchAgent, FindsThePropertyListUnderAHomeWithTrailingSlashes) {
  AgentFolder agents;
  app::PosixProcessRunner processes;
  const app::LaunchctlRunner launchctl(processes, HELPER_FAKE_LAUNCHCTL);
  // Two edge cases at once: the empty identifier is not refused at this level, and the slashes
  // after the home are dropped. The file system would accept doubled slashes, so only the
  // comparison of the logged text notices them.
  EXPECT_EQ(outcomeSummary(app::reloadLaunchAgent("", launchctl, environmentWithHome(agents.home() + "//"))),
            "none");
  EXPECT_EQ(agents.log(), AgentFolder::expectedLog({"unload", "load"}, agents.folder() + "/.plist"));
}

TEST(ReloadLaunchAgentLaunch, IgnoresAFailedUnloadLaunchAndPassesOnAFailedLoadLaunch) {
  struct Case {
    ProcessEnd unload;
    ProcessEnd load;
    std::string expected;
  };
  // The first end answers unload, the second load. The same ENOENT is dropped when it comes from
  // unload and reported when it comes from load.
  const Case cases[] = {
      {ProcessEnd::notLaunched(ENOENT), ProcessEnd::exited(0), "none"},
      {ProcessEnd::notLaunched(ENOENT), ProcessEnd::notLaunched(ENOENT), kToolNotFound},
      {ProcessEnd::exited(0), ProcessEnd::notLaunched(EACCES), kToolNotPermitted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    ScriptedRunner processes({c.unload, c.load});
    const app::LaunchctlRunner launchctl(processes, "/bin/launchctl");
    EXPECT_EQ(outcomeSummary(app::reloadLaunchAgent("x", launchctl, environmentWithHome("/Users/example"))),
              c.expected);
    // A tool that could not be started for unload is still tried again for load.
    EXPECT_EQ(processes.subcommands(), (std::vector<std::string>{"unload", "load"}));
  }
}

// An environment whose HOME is each of `answers` in turn, and the last of them from then on.
cairn::Environment environmentWithChangingHome(std::vector<std::string> answers) {
  // Shared, so that copies of the lambda go on counting together. It also lets the lambda change
  // the count without being mutable, since its own captures are const.
  auto next = std::make_shared<std::size_t>(0);
  return {[answers = std::move(answers), next](std::string_view name) -> std::optional<std::string> {
            if (name != "HOME") return std::nullopt;
            // With two answers the index runs 0, 1, 1 and so on. The list must not be empty: its
            // size minus one would wrap around and the index would point outside. Questions for
            // other names return earlier and do not use up an answer.
            const std::string& answer = answers[std::min(*next, answers.size() - 1)];
            ++*next;
            return answer;
          },
          [] { return std::optional<long long>(); }};
}

TEST(ReloadLaunchAgent, GivesBothRunsThePathOfTheFirstAnswer) {
  const std::string first = "/Users/first/Library/LaunchAgents/x.plist";
  // Were HOME asked again for the load, the first list would send it to "/Users/second", and the
  // second would make it fall back to the user database or fail.
  const std::vector<std::vector<std::string>> answers = {
      {"/Users/first", "/Users/second"},
      {"/Users/first", "relative"}, // then no home at all, unless the database has one
  };
  for (const std::vector<std::string>& answer : answers) {
    SCOPED_TRACE(testing::PrintToString(answer));
    ScriptedRunner processes({ProcessEnd::exited(0)});
    const app::LaunchctlRunner launchctl(processes, "/bin/launchctl");
    EXPECT_EQ(outcomeSummary(app::reloadLaunchAgent("x", launchctl, environmentWithChangingHome(answer))),
              "none");
    // Stops the test here if a run is missing, as the lines below index both calls.
    ASSERT_EQ(processes.calls().size(), 2U);
    EXPECT_EQ(processes.calls()[0].arguments, (std::vector<std::string>{"unload", first}));
    EXPECT_EQ(processes.calls()[1].arguments, (std::vector<std::string>{"load", first}));
  }
}

TEST(HomeFolderError, KeepsTheNotFoundMessageAndNamesTheReasonOfAFailedRead) {
  struct Case {
    app::HomeFolderLookup lookup;
    std::string expected;
  };
  // Not found has no cause to add, so its sentence ends there; an unreadable database appends the
  // system's text for its errno. The table holds the two failing kinds of lookup and none with a
  // path.
  const Case cases[] = {
      {app::HomeFolderNotFound{}, "1 err: Error: The home folder of the current user could not be found."},
      {app::UserDatabaseUnreadable{EMFILE},
       "1 err: Error: The home folder of the current user could not be read: Too many open files."},
      {app::UserDatabaseUnreadable{EACCES},
       "1 err: Error: The home folder of the current user could not be read: Permission denied."},
      {app::UserDatabaseUnreadable{EIO},
       "1 err: Error: The home folder of the current user could not be read: Input/output error."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(outcomeSummary(app::homeFolderError(c.lookup)), c.expected);
  }
}

} // namespace
