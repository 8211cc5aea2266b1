#include "app/run.hpp"

#include <cerrno>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_tree.hpp"
#include "app/launchctl_runner.hpp"
#include "cairn/entry.hpp"
#include "cairn/invocation.hpp"
#include "tests/app/outcome_summary.hpp"
#include "tests/app/scripted_runner.hpp"
#include "tests/support/fake_environment.hpp"
#include "tests/support/tree_nodes.hpp"

namespace {

using app::ProcessEnd;
using app_testing::ScriptedRunner;

// The root declares no run, so `helper` alone answers with its own help screen, as a request for
// the root's help does; no tool is started.
TEST(Run, HelperAloneAsksForItsOwnHelp) {
  EXPECT_EQ(app::kHelper.run, nullptr);
  ScriptedRunner processes({ProcessEnd::exited(0)});
  const app::LaunchctlRunner launchctl(processes, "/bin/launchctl");
  const std::vector<std::string_view> none;
  EXPECT_EQ(app_testing::renderedSummary(
                cairn::respond(none, app::kHelper, testing_support::fakeEnvironment(), launchctl)),
            app_testing::outcomeSummary(cairn::EarlyExit::helpRequest(&app::kHelper)));
  EXPECT_TRUE(processes.calls().empty());
}

// A run that meets what parsing rules out reports it in the layer's words: a reload without its
// identifier as the missing argument of its command; a reload without the launchctl runner as its
// context (none, or an object of another type) as the internal error with the usage of the command
// in force, the root's for a call without a path. No tool is started.
TEST(Run, ReportsWhatParsingRulesOut) {
  enum class Context { Launchctl, None, OtherType };
  struct Case {
    const char* name;
    cairn::CommandPath path;
    Context context;
    std::string summary;
  };
  const cairn::CommandPath reload = testing_support::pathAt({&app::kHelper, &app::kReloadLaunchAgent});
  const std::string internalError =
      "64 err: Error: Internal error. Invalid state while parsing command-line arguments.\n";
  const Case cases[] = {
      {"reload without an identifier", reload, Context::Launchctl,
       "64 err: Error: Missing expected argument '--service-identifier <service-identifier>'\n"
       "Help:  --service-identifier <service-identifier>  The service identifier of the service.\n"
       "Usage: helper reload-launch-agent --service-identifier <service-identifier>\n"
       "  See 'helper reload-launch-agent --help' for more information."},
      {"reload without a context", reload, Context::None,
       internalError + "Usage: helper reload-launch-agent --service-identifier <service-identifier>\n"
                       "  See 'helper reload-launch-agent --help' for more information."},
      {"reload with a context of another type", reload, Context::OtherType,
       internalError + "Usage: helper reload-launch-agent --service-identifier <service-identifier>\n"
                       "  See 'helper reload-launch-agent --help' for more information."},
      {"no command",
       {},
       Context::None,
       internalError + "Usage: helper <subcommand>\n"
                       "  See 'helper --help' for more information."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedRunner processes({ProcessEnd::exited(0)});
    const app::LaunchctlRunner launchctl(processes, "/bin/launchctl");
    cairn::ProgramContext context;
    if (c.context == Context::Launchctl) context = cairn::ProgramContext::of(launchctl);
    if (c.context == Context::OtherType) context = cairn::ProgramContext::of(processes);
    const cairn::CommandInstance instance{.path = c.path, .values = {}};
    const cairn::Environment environment = testing_support::fakeEnvironment({{"HOME", "/Users/example"}});
    EXPECT_EQ(app_testing::outcomeSummary(
                  app::reloadLaunchAgentRun(cairn::Invocation(instance, environment, context))),
              c.summary);
    EXPECT_TRUE(processes.calls().empty());
  }
}

// The reload from the command line to what the process ends with, in this process: the tool,
// the home folder and how each run of the tool ends are the test's.
TEST(Run, ReloadsThroughTheGivenToolInTheGivenHome) {
  const std::string plist = "/Users/example/Library/LaunchAgents/sample-agent.plist";
  struct Case {
    const char* name;
    std::map<std::string, std::string> variables;
    std::vector<ProcessEnd> ends; // of the unload and the load
    cairn::RenderedOutcome rendered;
    std::vector<std::string> subcommands;
  };
  const std::string failed =
      "Error: Failed to restart. Please make sure the launch agent is already loaded.\n";
  const cairn::RenderedOutcome success{cairn::OutputStream::StandardOutput, 0, ""};
  const cairn::RenderedOutcome failure{cairn::OutputStream::StandardError, 1, failed};
  const Case cases[] = {
      {"both succeed", {{"HOME", "/Users/example"}}, {ProcessEnd::exited(0)}, success, {"unload", "load"}},
      {"unload fails",
       {{"HOME", "/Users/example"}},
       {ProcessEnd::exited(1), ProcessEnd::exited(0)},
       success,
       {"unload", "load"}},
      {"load fails",
       {{"HOME", "/Users/example"}},
       {ProcessEnd::exited(0), ProcessEnd::exited(1)},
       failure,
       {"unload", "load"}},
      {"tool missing",
       {{"HOME", "/Users/example"}},
       {ProcessEnd::notLaunched(ENOENT)},
       {cairn::OutputStream::StandardError, 1, "Error: No such file or directory\n"},
       {"unload", "load"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedRunner processes({c.ends.begin(), c.ends.end()});
    const app::LaunchctlRunner launchctl(processes, "/opt/tool");
    const std::vector<std::string> args = {"reload-launch-agent", "--service-identifier", "sample-agent"};
    cairn::RenderedOutcome rendered =
        cairn::respond(args, app::kHelper, testing_support::fakeEnvironment(c.variables), launchctl);
    EXPECT_EQ(rendered, c.rendered);
    EXPECT_EQ(processes.subcommands(), c.subcommands);
    for (const ScriptedRunner::Call& call : processes.calls()) {
      EXPECT_EQ(call.path, "/opt/tool");
      EXPECT_EQ(call.arguments.back(), plist);
      EXPECT_EQ(call.environment, std::vector<std::string>{"PATH=/usr/bin"});
    }
  }
}

} // namespace
