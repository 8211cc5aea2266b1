// The built helper end to end, with HOME in a temporary folder and the stand-in launchctl.
#include <signal.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/agent_folder.hpp"
#include "tests/support/run_process.hpp"

namespace {

using testing_support::AgentFolder;
using testing_support::ProcessOutput;

// `helper reload-launch-agent <identifierArguments>` with HOME at `agents`.
ProcessOutput reload(const AgentFolder& agents, const std::vector<std::string>& identifierArguments) {
  // The subcommand comes first and the case's words follow untouched, so a case decides whether
  // option and value are two words or joined by "=".
  std::vector<std::string> arguments = {"reload-launch-agent"};
  arguments.insert(arguments.end(), identifierArguments.begin(), identifierArguments.end());
  // A variable of the helper's own must not reach launchctl.
  return testing_support::runHelperWithTool(
      HELPER_FAKE_LAUNCHCTL, arguments,
      {.environment = {{"HOME", agents.home()}, {"HELPER_TEST_MARKER", "1"}}});
}

class HelperBinary : public testing::Test {
protected:
  // Googletest builds a new fixture for each test, so the folder and its log start out empty. The
  // table test below makes its own folder per case instead, as one fixture serves all its cases.
  AgentFolder agents_;
};

TEST_F(HelperBinary, ReloadsTheAgent) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string err;
    std::string identifier; // of the property list launchctl is given
    std::vector<std::pair<const char*, const char*>> arrangements;
  };
  const std::vector<std::string> sample = {"--service-identifier", "sample-agent"};
  // Ends in a newline because standard error is compared whole here.
  const std::string failed =
      "Error: Failed to restart. Please make sure the launch agent is already loaded.\n";
  // 10 * 1024 * 1024 bytes for each step, far more than a pipe holds: a helper that piped this
  // output without draining it would never return.
  const std::vector<std::pair<const char*, const char*>> floods = {{"unload.flood", "10485760"},
                                                                   {"load.flood", "10485760"}};
  // A failed unload leaves no trace in status or text. A failed load gives status 1, whether
  // launchctl exited or was killed. An empty identifier is accepted and names the file ".plist".
  const Case cases[] = {
      {"success", sample, 0, "", "sample-agent", {}},
      {"joined value", {"--service-identifier=sample-agent"}, 0, "", "sample-agent", {}},
      {"empty identifier", {"--service-identifier", ""}, 0, "", "", {}},
      {"unload fails", sample, 0, "", "sample-agent", {{"unload.status", "1"}}},
      {"load fails", sample, 1, failed, "sample-agent", {{"load.status", "1"}}},
      {"load is killed", sample, 1, failed, "sample-agent", {{"load.signal", "KILL"}}},
      // What launchctl writes to its standard output never reaches the helper's.
      {"10 MB floods", sample, 0, "", "sample-agent", floods},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AgentFolder agents;
    for (const auto& [file, contents] : c.arrangements)
      agents.arrange(file, contents);
    ProcessOutput result = reload(agents, c.arguments);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err);
    // Checked for the failing cases too: load still runs after a failed unload, and both steps get
    // the same property list.
    EXPECT_EQ(agents.log(), AgentFolder::expectedLog({"unload", "load"}, agents.plist(c.identifier)));
  }
}

TEST_F(HelperBinary, RejectsAnIdentifierWithASlashBeforeRunningLaunchctl) {
  ProcessOutput result = reload(agents_, {"--service-identifier", "../../x"});
  // Differs from the 1 of a failed reload, so a caller can tell a refused argument from a failed
  // run.
  EXPECT_EQ(result.status, 64);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "Error: The service identifier '../../x' must not contain '/'.\n"
                        "Usage: helper reload-launch-agent --service-identifier <service-identifier>\n"
                        "  See 'helper reload-launch-agent --help' for more information.\n");
  // Neither step ran. Joined unchecked, the identifier would have climbed out of
  // Library/LaunchAgents to "x.plist" in the home folder itself.
  EXPECT_EQ(agents_.log(), "");
}

TEST_F(HelperBinary, ReturnsWhileAGrandchildOfLaunchctlKeepsItsOutputOpen) {
  agents_.arrange("load.grandchild");
  ProcessOutput result = reload(agents_, {"--service-identifier", "sample-agent"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  pid_t grandchild = agents_.grandchild();
  // Must hold before the kill below, where 0 would mean the test's own process group and -1 nearly
  // every process.
  ASSERT_GT(grandchild, 0);
  // Signal 0 is not delivered; it only asks whether the process exists. The grandchild outliving
  // the helper shows that the helper did not wait for it.
  EXPECT_EQ(kill(grandchild, 0), 0);
}

} // namespace
