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
std::optional<cairn::Outcome> runFixture(const cairn::CommandInstance& instance, const cairn::Environment&) {
  // The declaration is compared by address, so this holds for the one kHelper object and not for
  // an equal copy. The last element of the path is the command that was chosen.
  if (instance.path.back()->declaration == &kHelper) return cairn::EarlyExit::helpRequest(&kHelper);
  return std::nullopt;
}

// `args` answered against the fixture tree with only `variables` set.
cairn::RenderedOutcome respondTo(const std::vector<std::string>& args,
                                 const std::map<std::string, std::string>& variables = {}) {
  // The run is handed over as a callable, so it is up to respond whether a command line gets that
  // far or is answered before it.
  return cairn::respond(args, helper_shape::helperTree(), runFixture,
                        testing_support::fakeEnvironment(variables));
}

// The rows come from the shared helper table, which supplies the arguments and environment as well
// as the expected status and both streams.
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
    cairn::Shell shell;
  };
  // The shell can follow as the next word or after an equals sign, and the request also counts
  // after a subcommand. Without a name the last part of SHELL decides: "/bin/zsh" gives zsh, a
  // trailing slash is ignored, and a bare "bash" works as it is. In the last row --help is not
  // taken for a shell name, and the script request wins over it.
  const std::vector<Row> rows = {
      {{"--generate-completion-script", "bash"}, {}, cairn::Shell::Bash},
      {{"--generate-completion-script=zsh"}, {}, cairn::Shell::Zsh},
      {{"reload-launch-agent", "--generate-completion-script", "fish"}, {}, cairn::Shell::Fish},
      {{"--generate-completion-script"}, {{"SHELL", "/bin/zsh"}}, cairn::Shell::Zsh},
      {{"--generate-completion-script"}, {{"SHELL", "/usr/local/bin/fish/"}}, cairn::Shell::Fish},
      {{"--generate-completion-script", "--help"}, {{"SHELL", "bash"}}, cairn::Shell::Bash},
  };
  // The expected script is built from the root for every row, including the one that names a
  // subcommand first.
  const cairn::CommandNode& top = helper_shape::helperTree().root();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args.back());
    // The expected text comes from completionScript itself, so this checks which shell and which
    // node are chosen, plus the added newline, but not what a script contains.
    expectRendered(respondTo(row.args, row.environment), 0, cairn::completionScript(row.shell, top) + "\n",
                   "");
  }
}

TEST(Respond, DumpsDescribeThePathInForce) {
  const cairn::CommandNode& root = helper_shape::helperTree().root();
  // This relies on reload-launch-agent being the root's first child; reordering the fixture's
  // commands would break the last row.
  const cairn::CommandNode& reload = *root.children().front();
  struct Row {
    std::vector<std::string> args;
    const cairn::CommandNode& command;
  };
  // The position of the option decides what is described. Before the subcommand the root is still
  // in force, so the second row dumps the root; after it, the subcommand is.
  const std::vector<Row> rows = {
      {{"--experimental-dump-help"}, root},
      {{"--experimental-dump-help", "reload-launch-agent"}, root},
      {{"reload-launch-agent", "--experimental-dump-help"}, reload},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args.front());
    expectRendered(respondTo(row.args), 0, cairn::renderHelpDump(row.command) + "\n", "");
  }
}
// A program whose flag does not declare itself optional, with a required option and a nested
// command; its run answers nothing and counts its calls.
constexpr cairn::NameRequest kShortAndLong[] = {cairn::NameRequest::shortName(),
                                                cairn::NameRequest::longName()};
constexpr cairn::ArgumentSpec kProbeArguments[] = {
    {.key = "flavor", .kind = cairn::ArgumentKind::Option, .abstract = "A flavor."},
    {.key = "verbose", .kind = cairn::ArgumentKind::Flag, .nameSpec = kShortAndLong, .abstract = "Say more."},
};
constexpr cairn::ArgumentSpec kAddArguments[] = {{.key = "url", .kind = cairn::ArgumentKind::Positional}};
constexpr cairn::CommandSpec kAdd = {
    .typeName = "Add", .abstract = "Add a remote.", .arguments = kAddArguments};
constexpr const cairn::CommandSpec* kRemoteChildren[] = {&kAdd};
constexpr cairn::CommandSpec kRemote = {
    .typeName = "Remote", .abstract = "Manage remotes.", .subcommands = kRemoteChildren};
constexpr const cairn::CommandSpec* kProbeChildren[] = {&kRemote};
// No command name is given, so the `probe` in the usage text is derived from the type name, as are
// `remote` and `add` in the command lines.
constexpr cairn::CommandSpec kProbe = {
    .typeName = "Probe", .abstract = "Probes.", .subcommands = kProbeChildren, .arguments = kProbeArguments};

TEST(Respond, AnswersHelpForAnyProgramAndShowsAFlagAsOptional) {
  const cairn::CommandTree& tree = testing_support::treeOf(kProbe);
  const std::string rootHelp = cairn::helpScreenText(tree.root(), cairn::Visibility::Default, 80) + "\n";
  const std::string addHelp = cairn::helpScreenText(testing_support::nodeAt({&kProbe, &kRemote, &kAdd}),
                                                    cairn::Visibility::Default, 80) +
                              "\n";
  // This is the tail of the error for the missing option. The verbose flag stands in brackets
  // although its spec does not say it is optional, while the required --flavor has none.
  const std::string usage = "Usage: probe --flavor <flavor> [--verbose] <subcommand>\n"
                            "  See 'probe --help' for more information.\n";
  struct Row {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
    int runs; // calls of the program's run
  };
  // With no arguments the missing --flavor is an error with status 64, but a help request succeeds
  // without it. --help-hidden gives the same screen as --help because nothing in this tree is
  // hidden. Only the last row is a complete command without a help request, so it alone reaches
  // the run.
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
    // The counter starts at zero for each row and is captured by reference, so the count after
    // respond belongs to that row alone.
    int runs = 0;
    auto run = [&](const cairn::CommandInstance& instance,
                   const cairn::Environment&) -> std::optional<cairn::Outcome> {
      ++runs;
      // The built-in help command has to be answered by respond itself; arriving here would mean
      // it was treated as one of the program's commands.
      EXPECT_FALSE(instance.path.back()->isBuiltInHelp);
      // An empty result counts as success: status 0 and nothing on either stream, as the last row
      // expects.
      return std::nullopt;
    };
    expectRendered(cairn::respond(row.args, tree, run, testing_support::fakeEnvironment()), row.status,
                   row.out, row.err);
    EXPECT_EQ(runs, row.runs);
  }
  // The expected screens above come from the same renderer that respond's answer is compared with,
  // so this literal ties the root's screen to a fixed text.
  EXPECT_NE(rootHelp.find("USAGE: probe --flavor <flavor> [--verbose] <subcommand>"), std::string::npos)
      << rootHelp;
}

} // namespace
