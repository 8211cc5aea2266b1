#include "app/run.hpp"

#include <cerrno>

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/command_tree.hpp"
#include "cli/entry/command_line.hpp"
#include "cli/model/tree.hpp"
#include "tests/app/outcome_summary.hpp"
#include "tests/app/scripted_runner.hpp"
#include "tests/support/fake_environment.hpp"
#include "tests/support/tree_nodes.hpp"

namespace {

using app::ProcessEnd;
using app_testing::ScriptedRunner;

TEST(Run, HelperAloneAsksForItsOwnHelp) {
  ScriptedRunner processes({ProcessEnd::exited(0)});
  cairn::CommandInstance instance{.path = testing_support::pathAt({&app::kHelper}), .values = {}};
  std::optional<cairn::Outcome> outcome = app::run(instance, testing_support::fakeEnvironment(),
                                                   app::LaunchctlRunner(processes, "/bin/launchctl"));
  ASSERT_TRUE(outcome.has_value());
  const auto* stop = std::get_if<cairn::EarlyExit>(&*outcome);
  ASSERT_NE(stop, nullptr);
  EXPECT_EQ(stop->kind, cairn::EarlyExit::Kind::HelpRequest);
  EXPECT_EQ(stop->command, &app::kHelper);
  EXPECT_TRUE(processes.calls().empty());
}

// A run that meets what parsing rules out reports it in the layer's words: a reload without its
// identifier as the missing argument of its command, a command the helper does not know as the
// internal error. No tool is started.
TEST(Run, ReportsWhatParsingRulesOut) {
  struct Case {
    const char* name;
    cairn::CommandPath path;
    std::string summary;
  };
  const Case cases[] = {
      {"reload without an identifier", testing_support::pathAt({&app::kHelper, &app::kReloadLaunchAgent}),
       "64 err: Error: Missing expected argument '--service-identifier <service-identifier>'\n"
       "Help:  --service-identifier <service-identifier>  The service identifier of the service.\n"
       "Usage: helper reload-launch-agent --service-identifier <service-identifier>\n"
       "  See 'helper reload-launch-agent --help' for more information."},
      {"no command",
       {},
       "64 err: Error: Internal error. Invalid state while parsing command-line arguments.\n"
       "Usage: helper <subcommand>\n"
       "  See 'helper --help' for more information."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedRunner processes({ProcessEnd::exited(0)});
    const cairn::CommandInstance instance{.path = c.path, .values = {}};
    EXPECT_EQ(app_testing::outcomeSummary(app::run(instance, testing_support::fakeEnvironment(),
                                                   app::LaunchctlRunner(processes, "/bin/launchctl"))),
              c.summary);
    EXPECT_TRUE(processes.calls().empty());
  }
}

// The reload from the command line to what the process ends with, in this process: the tool,
// the home folder and how each run of the tool ends are the test's.
TEST(Run, ReloadsThroughTheGivenToolInTheGivenHome) {
  const cairn::CommandTree tree = std::get<cairn::CommandTree>(cairn::CommandTree::build(app::kHelper));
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
    cairn::RenderedOutcome rendered = cairn::respond(
        args, tree,
        [&](const cairn::CommandInstance& instance, const cairn::Environment& environment) {
          return app::run(instance, environment, launchctl);
        },
        testing_support::fakeEnvironment(c.variables));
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
