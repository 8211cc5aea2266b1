// The entry in process: whole command lines answered, from parsing through the run to the bytes,
// stream and status, for a helper-shaped tree and for a program of another shape.
#include "cli/entry/command_line.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/completion/completion_script.hpp"
#include "cli/completion/shell.hpp"
#include "cli/dump/json_dump.hpp"
#include "cli/help/help_screen.hpp"
#include "tests/support/expect_rendered.hpp"
#include "tests/support/fake_environment.hpp"
#include "tests/support/helper_command_lines.hpp"
#include "tests/support/tree_nodes.hpp"

namespace {

using helper_shape::kHelper;
using testing_support::expectRendered;

// What a run of the fixture raises: the root's own help, or nothing (a reload that succeeded).
std::optional<cli::Outcome> runFixture(const cli::CommandInstance& instance, const cli::Environment&) {
  if (instance.path.back()->declaration == &kHelper) return cli::EarlyExit::helpRequest(&kHelper);
  return std::nullopt;
}

// `args` answered against the fixture tree with only `variables` set.
cli::RenderedOutcome respondTo(const std::vector<std::string>& args,
                               const std::map<std::string, std::string>& variables = {}) {
  return cli::respond(args, helper_shape::helperTree(), runFixture,
                      testing_support::fakeEnvironment(variables));
}

TEST(Respond, CommandLinesOfTheHelperShapedTree) {
  for (const helper_shape::CommandLineCase& row : helper_shape::commandLineCases()) {
    SCOPED_TRACE(helper_shape::commandLineText(row.args));
    expectRendered(respondTo(row.args, row.environment), row.status, row.out, row.err);
  }
}

TEST(Respond, ScriptRequestsAnswerForTheWholeTree) {
  struct Row {
    std::vector<std::string> args;
    std::map<std::string, std::string> environment;
    cli::Shell shell;
  };
  const std::vector<Row> rows = {
      {{"--generate-completion-script", "bash"}, {}, cli::Shell::Bash},
      {{"--generate-completion-script=zsh"}, {}, cli::Shell::Zsh},
      {{"reload-launch-agent", "--generate-completion-script", "fish"}, {}, cli::Shell::Fish},
      {{"--generate-completion-script"}, {{"SHELL", "/bin/zsh"}}, cli::Shell::Zsh},
      {{"--generate-completion-script"}, {{"SHELL", "/usr/local/bin/fish/"}}, cli::Shell::Fish},
      {{"--generate-completion-script", "--help"}, {{"SHELL", "bash"}}, cli::Shell::Bash},
  };
  const cli::CommandNode& top = helper_shape::helperTree().root();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args.back());
    expectRendered(respondTo(row.args, row.environment), 0, cli::completionScript(row.shell, top) + "\n", "");
  }
}

TEST(Respond, DumpsDescribeThePathInForce) {
  const cli::CommandNode& root = helper_shape::helperTree().root();
  const cli::CommandNode& reload = *root.children().front();
  struct Row {
    std::vector<std::string> args;
    const cli::CommandNode& command;
  };
  const std::vector<Row> rows = {
      {{"--experimental-dump-help"}, root},
      {{"--experimental-dump-help", "reload-launch-agent"}, root},
      {{"reload-launch-agent", "--experimental-dump-help"}, reload},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args.front());
    expectRendered(respondTo(row.args), 0, cli::renderHelpDump(row.command) + "\n", "");
  }
}
// A program whose flag does not declare itself optional, with a required option and a nested
// command; its run answers nothing and counts its calls.
constexpr cli::NameRequest kShortAndLong[] = {cli::NameRequest::shortName(), cli::NameRequest::longName()};
constexpr cli::ArgumentSpec kProbeArguments[] = {
    {.key = "flavor", .kind = cli::ArgumentKind::Option, .abstract = "A flavor."},
    {.key = "verbose", .kind = cli::ArgumentKind::Flag, .nameSpec = kShortAndLong, .abstract = "Say more."},
};
constexpr cli::ArgumentSpec kAddArguments[] = {{.key = "url", .kind = cli::ArgumentKind::Positional}};
constexpr cli::CommandSpec kAdd = {
    .typeName = "Add", .abstract = "Add a remote.", .arguments = kAddArguments};
constexpr const cli::CommandSpec* kRemoteChildren[] = {&kAdd};
constexpr cli::CommandSpec kRemote = {
    .typeName = "Remote", .abstract = "Manage remotes.", .subcommands = kRemoteChildren};
constexpr const cli::CommandSpec* kProbeChildren[] = {&kRemote};
constexpr cli::CommandSpec kProbe = {
    .typeName = "Probe", .abstract = "Probes.", .subcommands = kProbeChildren, .arguments = kProbeArguments};

TEST(Respond, AnswersHelpForAnyProgramAndShowsAFlagAsOptional) {
  const cli::CommandTree& tree = testing_support::treeOf(kProbe);
  const std::string rootHelp = cli::helpScreenText(tree.root(), cli::Visibility::Default, 80) + "\n";
  const std::string addHelp =
      cli::helpScreenText(testing_support::nodeAt({&kProbe, &kRemote, &kAdd}), cli::Visibility::Default, 80) +
      "\n";
  const std::string usage = "Usage: probe --flavor <flavor> [--verbose] <subcommand>\n"
                            "  See 'probe --help' for more information.\n";
  struct Row {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
    int runs; // calls of the program's run
  };
  const std::vector<Row> rows = {
      {{},
       64,
       "",
       "Error: Missing expected argument '--flavor <flavor>'\n"
       "Help:  --flavor <flavor>  A flavor.\n" +
           usage,
       0},
      {{"--help"}, 0, rootHelp, "", 0},
      {{"-h"}, 0, rootHelp, "", 0},
      {{"--help-hidden"}, 0, rootHelp, "", 0},
      // The root's own arguments are matched before its `help` child is reached.
      {{"--flavor", "x", "help"}, 0, rootHelp, "", 0},
      {{"--flavor", "x", "help", "remote", "add"}, 0, addHelp, "", 0},
      {{"--flavor", "x", "remote", "add", "-h"}, 0, addHelp, "", 0},
      {{"--flavor", "x", "remote", "add", "u"}, 0, "", "", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(helper_shape::commandLineText(row.args));
    int runs = 0;
    auto run = [&](const cli::CommandInstance& instance,
                   const cli::Environment&) -> std::optional<cli::Outcome> {
      ++runs;
      EXPECT_FALSE(instance.path.back()->isBuiltInHelp);
      return std::nullopt;
    };
    expectRendered(cli::respond(row.args, tree, run, testing_support::fakeEnvironment()), row.status, row.out,
                   row.err);
    EXPECT_EQ(runs, row.runs);
  }
  EXPECT_NE(rootHelp.find("USAGE: probe --flavor <flavor> [--verbose] <subcommand>"), std::string::npos)
      << rootHelp;
}

} // namespace
