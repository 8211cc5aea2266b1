/*
 * Checks how a run of launchctl becomes either no outcome or an error. A scripted process runner
 * hands out prepared ends and records the calls, which covers ends that are hard to provoke; the
 * last test starts real processes. Outcomes are compared as the one-line text that outcomeSummary
 * makes of them.
 */
#include "app/launchctl_runner.hpp"

#include <cerrno>
#include <csignal>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/posix_process_runner.hpp"
#include "tests/app/outcome_summary.hpp"
#include "tests/app/scripted_runner.hpp"
#include "tests/support/agent_folder.hpp"

namespace {

using app::LaunchctlRunner;
using app::ProcessEnd;
using app_testing::kRestartFailed;
using app_testing::kToolNotFound;
using app_testing::kToolNotPermitted;
using app_testing::outcomeSummary;
using app_testing::ScriptedRunner;

TEST(LaunchctlRunner, RunsTheToolWithOnlyPathInItsEnvironment) {
  ScriptedRunner processes({ProcessEnd::exited(0)});
  LaunchctlRunner launchctl(processes, "/bin/launchctl");
  EXPECT_EQ(outcomeSummary(launchctl.run({"unload", "/Users/a/Library/LaunchAgents/x.plist"})), "none");
  // The whole call is compared, so an added variable or a changed word fails. The arguments do not
  // repeat the tool's path.
  EXPECT_EQ(processes.calls(),
            (std::vector<ScriptedRunner::Call>{
                {"/bin/launchctl", {"unload", "/Users/a/Library/LaunchAgents/x.plist"}, {"PATH=/usr/bin"}}}));
}

TEST(LaunchctlRunner, TurnsEveryEndButStatusZeroIntoAnError) {
  struct Case {
    ProcessEnd end;
    std::string expected;
  };
  // A tool that never started is reported with the text of its errno. Once it has started, status
  // 1, status 255, a signal and a failed wait all give the same restart message, and their numbers
  // are dropped.
  const Case cases[] = {
      {ProcessEnd::exited(0), "none"},
      {ProcessEnd::exited(1), kRestartFailed},
      {ProcessEnd::exited(255), kRestartFailed},
      {ProcessEnd::signaled(SIGKILL), kRestartFailed},
      {ProcessEnd::waitFailed(ECHILD), kRestartFailed},
      {ProcessEnd::notLaunched(ENOENT), kToolNotFound},
      {ProcessEnd::notLaunched(EACCES), kToolNotPermitted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    ScriptedRunner processes({c.end});
    EXPECT_EQ(outcomeSummary(LaunchctlRunner(processes, "/bin/launchctl").run({"load", "x"})), c.expected);
  }
}

TEST(LaunchctlRunner, RunsARealTool) {
  testing_support::AgentFolder agents;
  // This script exists but is not executable, which gives the last case its EACCES instead of
  // ENOENT.
  agents.arrange("launchctl", "#!/bin/sh");
  // Affects the load step alone; unload has no arrangement and succeeds.
  agents.arrange("load.status", "1");
  struct Case {
    std::string tool;
    std::string subcommand;
    std::string expected;
  };
  const Case cases[] = {
      {HELPER_FAKE_LAUNCHCTL, "unload", "none"},
      {HELPER_FAKE_LAUNCHCTL, "load", kRestartFailed},
      {agents.folder() + "/missing", "load", kToolNotFound},
      {agents.folder() + "/launchctl", "load", kToolNotPermitted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool + " " + c.subcommand);
    app::PosixProcessRunner processes;
    EXPECT_EQ(outcomeSummary(LaunchctlRunner(processes, c.tool).run({c.subcommand, agents.plist("agent")})),
              c.expected);
  }
}

} // namespace
