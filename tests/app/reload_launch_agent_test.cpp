#include "app/reload_launch_agent.hpp"

#include <cerrno>

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/launchctl_runner.hpp"
#include "app/posix_process_runner.hpp"
#include "tests/app/agent_folder.hpp"
#include "tests/app/outcome_summary.hpp"

namespace {

using app::ProcessEnd;
using app_testing::AgentFolder;
using app_testing::outcomeSummary;

const std::string kRestartFailed =
    "CommandError: Failed to restart. Please make sure the launch agent is already loaded.";

cli::Environment environmentWithHome(const std::string& home) {
  return {
      [home](std::string_view name) -> std::optional<std::string> {
        if (name == "HOME") return home;
        return std::nullopt;
      },
      []() -> std::optional<long long> { return std::nullopt; },
  };
}

class ReloadLaunchAgent : public testing::Test {
protected:
  void SetUp() override {
    if (app::launchctlPath() != HELPER_FAKE_LAUNCHCTL) GTEST_SKIP() << "built with the real launchctl";
  }
};

TEST_F(ReloadLaunchAgent, UnloadsThenLoadsAndReportsOnlyTheLoad) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> arrangements;
    std::string expected;
  };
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
    AgentFolder agents;
    for (const auto& [file, contents] : c.arrangements)
      agents.arrange(file, contents);
    app::PosixProcessRunner processes;
    EXPECT_EQ(
        outcomeSummary(app::reloadLaunchAgent("sample-agent", processes, environmentWithHome(agents.home()))),
        c.expected);
    EXPECT_EQ(agents.log(), AgentFolder::expectedLog({"unload", "load"}, agents.plist("sample-agent")));
  }
}

TEST_F(ReloadLaunchAgent, FindsThePropertyListUnderAHomeWithTrailingSlashes) {
  AgentFolder agents;
  app::PosixProcessRunner processes;
  EXPECT_EQ(outcomeSummary(app::reloadLaunchAgent("", processes, environmentWithHome(agents.home() + "//"))),
            "none");
  EXPECT_EQ(agents.log(), AgentFolder::expectedLog({"unload", "load"}, agents.folder() + "/.plist"));
}

// Ends each call in turn as told.
class ScriptedRunner final : public app::ProcessRunner {
public:
  explicit ScriptedRunner(std::deque<ProcessEnd> ends) : ends_(std::move(ends)) {}
  ProcessEnd run(const std::string&, const std::vector<std::string>& arguments,
                 const std::vector<std::string>&) override {
    subcommands_.push_back(arguments.front());
    ProcessEnd end = ends_.front();
    ends_.pop_front();
    return end;
  }
  std::deque<ProcessEnd> ends_;
  std::vector<std::string> subcommands_;
};

TEST(ReloadLaunchAgentLaunch, IgnoresAFailedUnloadLaunchAndPassesOnAFailedLoadLaunch) {
  struct Case {
    ProcessEnd unload;
    ProcessEnd load;
    std::string expected;
  };
  const Case cases[] = {
      {ProcessEnd::notLaunched(ENOENT), ProcessEnd::exited(0), "none"},
      {ProcessEnd::notLaunched(ENOENT), ProcessEnd::notLaunched(ENOENT),
       "SystemError: " + std::to_string(ENOENT)},
      {ProcessEnd::exited(0), ProcessEnd::notLaunched(EACCES), "SystemError: " + std::to_string(EACCES)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    ScriptedRunner processes({c.unload, c.load});
    EXPECT_EQ(outcomeSummary(app::reloadLaunchAgent("x", processes, environmentWithHome("/Users/example"))),
              c.expected);
    EXPECT_EQ(processes.subcommands_, (std::vector<std::string>{"unload", "load"}));
  }
}

} // namespace
