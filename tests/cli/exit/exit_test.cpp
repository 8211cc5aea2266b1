// The exit routine in process: every outcome's stream, text and status, from command lines of a
// helper-shaped tree and from what a run raises.
#include "cli/exit/exit.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/completion/completion_script.hpp"
#include "cli/completion/shell.hpp"
#include "cli/dump/describe.hpp"
#include "cli/dump/json_dump.hpp"
#include "tests/cli/exit/helper_shaped_tree.hpp"
#include "tests/support/golden.hpp"

namespace {

using exit_fixture::Finished;
using exit_fixture::kHelper;
using exit_fixture::kReload;

using exit_fixture::kReloadHelpLine;
using exit_fixture::kReloadUsage;
using exit_fixture::kRootUsage;
const std::string kShellNames = "Please use --generate-completion-script=<shell> with one of:\n"
                                "    zsh bash fish\n";

// An expected stream: the text itself, or "golden:" and the file under tests/golden it is kept in.
void expectStream(const std::string& actual, const std::string& expected) {
  constexpr std::string_view kGolden = "golden:";
  if (expected.starts_with(kGolden)) {
    testing_support::expectMatchesGolden(actual, expected.substr(kGolden.size()));
  } else {
    EXPECT_EQ(actual, expected);
  }
}

struct CliCase {
  std::vector<std::string> args;
  int status = 0;
  std::string out{};
  std::string err{};
  std::map<std::string, std::string> environment{};
};

class ExitOutcome : public testing::Test {
protected:
  void TearDown() override {
    cli::setRequestingShell(std::nullopt);
    cli::setRequestingShellVersion(std::nullopt);
  }
};

TEST_F(ExitOutcome, CommandLinesOfTheHelperShapedTree) {
  const std::string root = "golden:exit/root-80.txt";
  const std::string reload = "golden:exit/reload-80.txt";
  const std::vector<CliCase> cases = {
      // Help screens, on standard output with status 0.
      {{}, 0, root, ""},
      {{"-h"}, 0, root, ""},
      {{"--help"}, 0, root, ""},
      {{"--help-hidden"}, 0, root, ""},
      {{"--help", "--experimental-dump-help"}, 0, root, ""},
      {{"help"}, 0, root, ""},
      {{"help", "unknown-word"}, 0, root, ""},
      {{"help", "-h"}, 0, root, ""},
      {{"help", "--help"}, 0, root, ""},
      {{"help", "-help"}, 0, root, ""},
      {{"--help", "reload-launch-agent"}, 0, root, ""},
      {{"foo", "--help"}, 0, root, ""},
      {{"reload-launch-agent", "--help"}, 0, reload, ""},
      {{"reload-launch-agent", "-xh"}, 0, reload, ""},
      {{"reload-launch-agent", "--service-identifier", "a", "-h"}, 0, reload, ""},
      {{"help", "reload-launch-agent", "extra", "words"}, 0, reload, ""},
      {{"help", "help"}, 0, "golden:exit/help-80.txt", ""},
      {{}, 0, "golden:exit/root-40.txt", "", {{"COLUMNS", "40"}}},
      {{"reload-launch-agent", "-h"}, 0, "golden:exit/reload-26.txt", "", {{"COLUMNS", "26"}}},
      {{}, 0, root, "", {{"COLUMNS", "abc"}}},
      // Success writes nothing.
      {{"reload-launch-agent", "--service-identifier", "a"}, 0, "", ""},
      // Failures: the message, the help line when there is one, and the usage block of the path.
      {{"reload-launch-agent"},
       64,
       "",
       "Error: Missing expected argument '--service-identifier <service-identifier>'\n" + kReloadHelpLine +
           kReloadUsage},
      {{"reload-launch-agent", "--service-identifier"},
       64,
       "",
       "Error: Missing value for '--service-identifier <service-identifier>'\n" + kReloadHelpLine + kReloadUsage},
      {{"reload-launch-agent", "--service-identifier", "--help"},
       64,
       "",
       "Error: Missing value for '--service-identifier <service-identifier>'\n" + kReloadHelpLine + kReloadUsage},
      {{"reload-launch-agent", "--service-identifier", "x", "--bogus"},
       64,
       "",
       "Error: Unknown option '--bogus'\n" + kReloadUsage},
      {{"reload-launch-agent", "--service-identifier", "x", "--service-identifer", "y"},
       64,
       "",
       "Error: Unknown option '--service-identifer'. Did you mean '--service-identifier'?\n" + kReloadUsage},
      {{"--service-identifie", "x"}, 64, "", "Error: Unknown option '--service-identifie'\n" + kRootUsage},
      {{"--hlp"}, 64, "", "Error: Unknown option '--hlp'\n" + kRootUsage},
      {{"--version"}, 64, "", "Error: Unknown option '--version'\n" + kRootUsage},
      {{"reload-launch-agent", "--service-identifier", "x", "a"},
       64,
       "",
       "Error: Unexpected argument 'a'\n" + kReloadUsage},
      {{"reload-launch-agent", "--service-identifier", "x", "a", "b"},
       64,
       "",
       "Error: 2 unexpected arguments: 'a', 'b'\n" + kReloadUsage},
      {{"foo"}, 64, "", "Error: Unexpected argument 'foo'\n" + kRootUsage},
      {{"reload-launch-agent", "--service-identifier", "x", "", ""},
       64,
       "",
       "Error: 2 unexpected arguments: '', ''\n" + kReloadUsage},
      {{"reload-launch-agent", "--service-identifier", "x", "", "a"},
       64,
       "",
       "Error: 2 unexpected arguments: '', 'a'\n" + kReloadUsage},
      // A dash or "=" with a combining mark or a joiner after it is another character.
      {{"-\u0301h"}, 64, "", "Error: Unexpected argument '-\u0301h'\n" + kRootUsage},
      {{"-\u200dh"}, 64, "", "Error: Unexpected argument '-\u200dh'\n" + kRootUsage},
      {{"--help=\u0301"}, 64, "", "Error: Unknown option '--help=\u0301'\n" + kRootUsage},
      {{"-x=\u0301"}, 64, "", "Error: Unknown option '-x=\u0301'\n" + kRootUsage},
      {{"---\u0301"}, 64, "", "Error: Unknown option '---\u0301'\n" + kRootUsage},
      {{"reload-launch-agent", "--service-identifier=\u0301x"},
       64,
       "",
       "Error: Missing expected argument '--service-identifier <service-identifier>'\n" + kReloadHelpLine +
           kReloadUsage},
      {{"---x"}, 64, "", "Error: Invalid option: ---x\n" + kRootUsage},
      {{"-=x"}, 64, "", "Error: Invalid option: -=x\n" + kRootUsage},
      {{"help", "--help=x"},
       64,
       "",
       "Error: The option '--help' does not take any value, but 'x' was specified.\n"
       "Usage: helper help [<subcommands> ...]\n"},
      {{"reload-launch-agent", "--service-identifier", "a/b"},
       64,
       "",
       "Error: The service identifier 'a/b' must not contain '/'.\n" + kReloadUsage},
      {{"---completion", "reload-launch-agent", "--", "--service-identifier"},
       64,
       "",
       "Error: Internal error. Invalid state while parsing command-line arguments.\n" + kRootUsage},
      // An unsupported shell is reported at the root, whatever path the request stood on.
      {{"--generate-completion-script", "foo"},
       64,
       "",
       "Error: Can't generate completion scripts for 'foo'.\n" + kShellNames + kRootUsage},
      {{"reload-launch-agent", "--generate-completion-script=Bash"},
       64,
       "",
       "Error: Can't generate completion scripts for 'Bash'.\n" + kShellNames + kRootUsage},
      {{"--generate-completion-script"},
       64,
       "",
       "Error: Can't autodetect a supported shell.\n" + kShellNames + kRootUsage,
       {{"SHELL", "/bin/tcsh"}}},
      {{"--generate-completion-script"}, 64, "", "Error: Can't autodetect a supported shell.\n" + kShellNames + kRootUsage},
      {{"--generate-completion-script"},
       64,
       "",
       "Error: Can't autodetect a supported shell.\n" + kShellNames + kRootUsage,
       {{"SHELL", "/"}}},
  };
  for (const CliCase& row : cases) {
    std::string line;
    for (const std::string& arg : row.args) line += " [" + arg + "]";
    SCOPED_TRACE("helper" + line);
    Finished finished = exit_fixture::runCommandLine(row.args, testing_support::fakeEnvironment(row.environment));
    EXPECT_EQ(finished.status, row.status);
    expectStream(finished.out, row.out);
    expectStream(finished.err, row.err);
  }
}

TEST_F(ExitOutcome, ScriptRequestsAnswerForTheWholeTreeAndSetTheRequestingShell) {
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
  const cli::CommandDescription top = cli::describeTopCommand(exit_fixture::helperTree().rootPath());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args.back());
    cli::setRequestingShell(std::nullopt);
    Finished finished = exit_fixture::runCommandLine(row.args, testing_support::fakeEnvironment(row.environment));
    EXPECT_EQ(finished.status, 0);
    EXPECT_EQ(finished.out, cli::completionScript(row.shell, top) + "\n");
    EXPECT_EQ(finished.err, "");
    EXPECT_EQ(cli::requestingShell(), row.shell);
  }
}

TEST_F(ExitOutcome, DumpsDescribeThePathInForce) {
  const cli::CommandPath rootPath = {&kHelper};
  const cli::CommandPath reloadPath = {&kHelper, &kReload};
  struct Row {
    std::vector<std::string> args;
    cli::CommandPath path;
  };
  const std::vector<Row> rows = {
      {{"--experimental-dump-help"}, rootPath},
      {{"--experimental-dump-help", "reload-launch-agent"}, rootPath},
      {{"reload-launch-agent", "--experimental-dump-help"}, reloadPath},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args.front());
    Finished finished = exit_fixture::runCommandLine(row.args, testing_support::fakeEnvironment());
    EXPECT_EQ(finished.status, 0);
    EXPECT_EQ(finished.out, cli::renderHelpDump(row.path) + "\n");
    EXPECT_EQ(finished.err, "");
  }
}

// A command that is not part of the fixture tree.
constexpr cli::CommandSpec kStranger = {.typeName = "Stranger", .abstract = "Not in the tree"};

TEST_F(ExitOutcome, WhatARunRaises) {
  const std::string rule(70, '-');
  struct Row {
    std::string name;
    cli::Outcome outcome;
    int status;
    std::string out;
    std::string err;
  };
  const std::vector<Row> rows = {
      {"help of a named command", cli::EarlyExit::helpRequest(&kReload), 0, "golden:exit/reload-80.txt", ""},
      {"help of no command", cli::EarlyExit::helpRequest(), 0, "golden:exit/root-80.txt", ""},
      {"help of a command outside the tree", cli::EarlyExit::helpRequest(&kStranger), 0, "golden:exit/root-80.txt",
       ""},
      {"dump of a named command", cli::EarlyExit::dumpRequest(&kReload), 0,
       cli::renderHelpDump({&kHelper, &kReload}) + "\n", ""},
      {"dump of no command", cli::EarlyExit::dumpRequest(), 0, cli::renderHelpDump({&kHelper}) + "\n", ""},
      {"message", cli::EarlyExit::withMessage("All done."), 0, "All done.\n", ""},
      {"empty message writes nothing", cli::EarlyExit::withMessage(""), 0, "", ""},
      {"callback answer", cli::ParseError::completionScriptCustomResponse("alpha\nbeta"), 0, "alpha\nbeta\n", ""},
      {"empty callback answer writes nothing", cli::ParseError::completionScriptCustomResponse(""), 0, "", ""},
      {"validation error", cli::ValidationError{"Pick one."}, 64, "", "Error: Pick one.\n" + kRootUsage},
      {"exit request", cli::ExitRequest{3}, 3, "", ""},
      {"error with a description",
       cli::CommandError{"Failed to restart. Please make sure the launch agent is already loaded.", "E()"}, 1, "",
       "Error: Failed to restart. Please make sure the launch agent is already loaded.\n"},
      {"error without a description", cli::CommandError{std::nullopt, "disk full"}, 1, "", "Error: disk full\n"},
      {"error with an empty description", cli::CommandError{"", "ignored"}, 1, "", ""},
      {"system error", cli::SystemError{ENOENT}, 1, "", "Error: No such file or directory\n"},
      {"parse error without a path", cli::ParseError::invalidOption("---"), 64, "",
       "Error: Invalid option: ---\n" + kRootUsage},
      {"parse outcome with an empty path", cli::ParseOutcome{cli::ParseError::noValue("serviceIdentifier"), {}}, 64,
       "", "Error: Missing expected argument 'service-identifier'\n" + kRootUsage},
      {"definition error",
       cli::DefinitionError{"The command \"Helper.Loop\" can't have itself as its own subcommand."}, 1, "",
       "\n\n" + rule + "\nThe command \"Helper.Loop\" can't have itself as its own subcommand.\n" + rule + "\n\n\n"},
      {"long definition error, wrapped at 70",
       cli::DefinitionError{"The command \"Helper.ReloadLaunchAgent\" can't have an alias with the same name as the "
                            "command itself."},
       1, "",
       "\n\n" + rule +
           "\nThe command \"Helper.ReloadLaunchAgent\" can't have an alias with the\n"
           "same name as the command itself.\n" +
           rule + "\n\n\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Finished finished = exit_fixture::finish(row.outcome, exit_fixture::helperTree(), testing_support::fakeEnvironment());
    EXPECT_EQ(finished.status, row.status);
    expectStream(finished.out, row.out);
    expectStream(finished.err, row.err);
  }
}

TEST_F(ExitOutcome, NoOutcomeEndsQuietlyWithSuccess) {
  Finished finished = exit_fixture::finish(std::nullopt, exit_fixture::helperTree(), testing_support::fakeEnvironment());
  EXPECT_EQ(finished.status, 0);
  EXPECT_EQ(finished.out, "");
  EXPECT_EQ(finished.err, "");
}

// A tree with versions and its own error label.
constexpr cli::CommandSpec kUnversioned = {.typeName = "Plain", .abstract = "No version"};
constexpr cli::CommandSpec kVersioned = {.typeName = "Tagged", .version = "2.1.0"};
constexpr const cli::CommandSpec* kToolChildren[] = {&kUnversioned, &kVersioned};
constexpr cli::CommandSpec kTool = {
    .typeName = "Tool", .version = "1.0", .subcommands = kToolChildren, .errorLabel = "Fehler"};
constexpr cli::CommandSpec kBareTool = {.typeName = "Bare"};

TEST(MakeExitMessage, VersionIsTheLastNonEmptyOneAlongThePath) {
  const cli::ParseTree tree = std::get<cli::ParseTree>(cli::ParseTree::build(kTool));
  const cli::ParseTree bareTree = std::get<cli::ParseTree>(cli::ParseTree::build(kBareTool));
  struct Row {
    const cli::ParseTree* tree;
    cli::CommandPath path;
    std::string text;
  };
  const std::vector<Row> rows = {
      {&tree, {&kTool}, "1.0"},
      {&tree, {&kTool, &kUnversioned}, "1.0"},
      {&tree, {&kTool, &kVersioned}, "2.1.0"},
      {&bareTree, {&kBareTool}, "Unspecified version"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    Finished finished = exit_fixture::finish(cli::ParseOutcome{cli::ParseError::versionRequested(), row.path},
                                             *row.tree, testing_support::fakeEnvironment());
    EXPECT_EQ(finished.status, 0);
    EXPECT_EQ(finished.out, row.text + "\n");
  }
}

TEST(MakeExitMessage, ErrorLinesOpenWithTheRootsLabel) {
  const cli::ParseTree tree = std::get<cli::ParseTree>(cli::ParseTree::build(kTool));
  Finished failure = exit_fixture::finish(cli::ParseOutcome{cli::ParseError::invalidOption("---"), {&kTool}}, tree,
                                          testing_support::fakeEnvironment());
  EXPECT_EQ(failure.err, "Fehler: Invalid option: ---\n"
                         "Usage: tool <subcommand>\n"
                         "  See 'tool --help' for more information.\n");
  Finished runError = exit_fixture::finish(cli::SystemError{EACCES}, tree, testing_support::fakeEnvironment());
  EXPECT_EQ(runError.err, "Fehler: Permission denied\n");
}

TEST(RenderExitMessage, LeavesOutEmptyParts) {
  using Kind = cli::ExitMessage::Kind;
  struct Row {
    std::string name;
    cli::ExitMessage message;
    std::string text;
    int status;
  };
  const std::vector<Row> rows = {
      {"help", {Kind::Help, "screen\n", "ignored", "ignored", 9, "Error"}, "screen\n", 0},
      {"validation, every part", {Kind::Validation, "Bad.", "Usage: x", "--a <a>  A.", 9, "Error"},
       "Error: Bad.\nHelp:  --a <a>  A.\nUsage: x", 64},
      {"validation, no help line", {Kind::Validation, "Bad.", "Usage: x", "", 0, "Error"}, "Error: Bad.\nUsage: x", 64},
      {"validation, no message", {Kind::Validation, "", "Usage: x", "", 0, "Error"}, "Usage: x", 64},
      {"validation, no usage", {Kind::Validation, "Bad.", "", "", 0, "Error"}, "Error: Bad.\n", 64},
      {"other", {Kind::Other, "Broke.", "", "", 7, "Error"}, "Error: Broke.", 7},
      {"other, empty", {Kind::Other, "", "", "", 3, "Error"}, "", 3},
      {"other, no label", {Kind::Other, "Broke.", "", "", 1, ""}, "Broke.", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(cli::renderExitMessage(row.message), row.text);
    EXPECT_EQ(row.message.exitStatus(), row.status);
    EXPECT_EQ(row.message.toStandardOutput(), row.message.kind == Kind::Help);
  }
}

} // namespace
