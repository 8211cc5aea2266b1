// The exit routine in process: every outcome's stream, text and status, from what a run raises
// and from outcomes of a parse.
#include "cli/exit/exit.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "cli/dump/json_dump.hpp"
#include "tests/support/expect_rendered.hpp"
#include "tests/support/fake_environment.hpp"
#include "tests/support/helper_command_lines.hpp"
#include "tests/support/tree_nodes.hpp"

namespace {

using helper_shape::kHelper;
using helper_shape::kReload;
using helper_shape::kRootUsage;
using testing_support::expectRendered;

// Checks how an outcome becomes text, an output stream and an exit status. The helper below
// renders an outcome against a tree, by default the shared helper tree, with a fake environment so
// that the results don't depend on the machine. The first tests push whole outcomes through it and
// compare all three results; the version and label tests pass a tree of their own. The later tests
// skip the rendering and call the smaller pieces directly: the joining of failure parts, the label
// rule, and the mapping from a message's kind to its stream and status.
cairn::RenderedOutcome render(const std::optional<cairn::Outcome>& outcome,
                              const cairn::CommandTree& tree = helper_shape::helperTree()) {
  return cairn::renderOutcome(outcome, tree, testing_support::fakeEnvironment());
}

class ExitOutcome : public testing::Test {};

// A command that is not part of the fixture tree.
constexpr cairn::CommandSpec kStranger = {.typeName = "Stranger", .abstract = "Not in the tree"};

// Each row fixes one outcome's status and both streams, so text that lands on the wrong stream
// fails even when its wording is right.
TEST_F(ExitOutcome, WhatARunRaises) {
  // Definition errors are framed by this rule of 70 dashes, and their text is wrapped to the same
  // width, so the two must change together.
  const std::string rule(70, '-');
  struct Row {
    std::string name;
    cairn::Outcome outcome;
    int status;
    std::string out;
    std::string err;
  };
  // Requests for help, a dump or a message end with 0, usage mistakes with 64, other errors with
  // 1, and an exit request with its own number. A command outside the tree falls back to the
  // root's help. A missing description falls back to the error's second string, while an empty one
  // silences the error altogether. The long definition error breaks after "with the" because that
  // line has 67 characters and " same" would make it 72; the shorter one has 66 and stays whole.
  const std::vector<Row> rows = {
      {"help of a named command", cairn::EarlyExit::helpRequest(&kReload), 0,
       "golden:help/reload-launch-agent-80.txt", ""},
      {"help of no command", cairn::EarlyExit::helpRequest(), 0, "golden:help/root-80.txt", ""},
      {"help of a command outside the tree", cairn::EarlyExit::helpRequest(&kStranger), 0,
       "golden:help/root-80.txt", ""},
      {"dump of a named command", cairn::EarlyExit::dumpRequest(&kReload), 0,
       cairn::renderHelpDump(testing_support::nodeAt({&kHelper, &kReload})) + "\n", ""},
      {"dump of no command", cairn::EarlyExit::dumpRequest(), 0,
       cairn::renderHelpDump(testing_support::nodeAt({&kHelper})) + "\n", ""},
      {"message", cairn::EarlyExit::withMessage("All done."), 0, "All done.\n", ""},
      {"empty message writes nothing", cairn::EarlyExit::withMessage(""), 0, "", ""},
      {"callback answer",
       cairn::ParseOutcome{cairn::ParseError::completionScriptCustomResponse("alpha\nbeta"), {}}, 0,
       "alpha\nbeta\n", ""},
      {"empty callback answer writes nothing",
       cairn::ParseOutcome{cairn::ParseError::completionScriptCustomResponse(""), {}}, 0, "", ""},
      {"validation error", cairn::ValidationError{"Pick one."}, 64, "", "Error: Pick one.\n" + kRootUsage},
      {"exit request", cairn::ExitRequest{3}, 3, "", ""},
      {"error with a description",
       cairn::CommandError{"Failed to restart. Please make sure the launch agent is already loaded.", "E()"},
       1, "", "Error: Failed to restart. Please make sure the launch agent is already loaded.\n"},
      {"error without a description", cairn::CommandError{std::nullopt, "disk full"}, 1, "",
       "Error: disk full\n"},
      {"error with an empty description", cairn::CommandError{"", "ignored"}, 1, "", ""},
      {"system error", cairn::SystemError{ENOENT}, 1, "", "Error: No such file or directory\n"},
      {"parse error with an empty path", cairn::ParseOutcome{cairn::ParseError::invalidOption("---"), {}}, 64,
       "", "Error: Invalid option: ---\n" + kRootUsage},
      {"parse outcome with an empty path",
       cairn::ParseOutcome{cairn::ParseError::noValue("serviceIdentifier"), {}}, 64, "",
       "Error: Missing expected argument 'service-identifier'\n" + kRootUsage},
      {"definition error",
       cairn::DefinitionError{"The command \"Helper.Loop\" can't have itself as its own subcommand."}, 1, "",
       "\n\n" + rule + "\nThe command \"Helper.Loop\" can't have itself as its own subcommand.\n" + rule +
           "\n\n\n"},
      {"long definition error, wrapped at 70",
       cairn::DefinitionError{
           "The command \"Helper.ReloadLaunchAgent\" can't have an alias with the same name as the "
           "command itself."},
       1, "",
       "\n\n" + rule +
           "\nThe command \"Helper.ReloadLaunchAgent\" can't have an alias with the\n"
           "same name as the command itself.\n" +
           rule + "\n\n\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    expectRendered(render(row.outcome), row.status, row.out, row.err);
  }
}

TEST_F(ExitOutcome, NoOutcomeEndsQuietlyWithSuccess) {
  // The inner parentheses are needed because the preprocessor would otherwise split the braced
  // initializer at its commas into extra macro arguments.
  EXPECT_EQ(render(std::nullopt), (cairn::RenderedOutcome{cairn::OutputStream::StandardOutput, 0, ""}));
}

// A tree with versions and its own error label.
constexpr cairn::CommandSpec kUnversioned = {.typeName = "Plain", .abstract = "No version"};
// Has its own version, so a path ending here must show 2.1.0 and not the root's 1.0.
constexpr cairn::CommandSpec kVersioned = {.typeName = "Tagged", .version = "2.1.0"};
// Lives at namespace scope because the constexpr root below refers to it, and a constant may only
// refer to objects with static storage.
constexpr const cairn::CommandSpec* kToolChildren[] = {&kUnversioned, &kVersioned};
// Sets no command name, yet its usage line is expected to call it "tool". The unusual label shows
// that the word before an error comes from the tree and isn't fixed.
constexpr cairn::CommandSpec kTool = {
    .typeName = "Tool", .version = "1.0", .subcommands = kToolChildren, .errorLabel = "Fehler"};
// Has no version anywhere on its path, which brings out the "Unspecified version" text.
constexpr cairn::CommandSpec kBareTool = {.typeName = "Bare"};

TEST(MakeExitMessage, VersionIsTheLastNonEmptyOneAlongThePath) {
  // std::get throws if the build gave anything but a tree, so a broken fixture fails here and not
  // in a later comparison.
  const cairn::CommandTree tree = std::get<cairn::CommandTree>(cairn::CommandTree::build(kTool));
  const cairn::CommandTree bareTree = std::get<cairn::CommandTree>(cairn::CommandTree::build(kBareTool));
  struct Row {
    // Points at a local tree of the test, which must outlive the rows.
    const cairn::CommandTree* tree;
    cairn::CommandPath path;
    std::string text;
  };
  // For Tool then Plain, the last command has no version, so the root's 1.0 stands; for Tool then
  // Tagged, 2.1.0 replaces it.
  const std::vector<Row> rows = {
      {&tree, testing_support::pathIn(tree, {&kTool}), "1.0"},
      {&tree, testing_support::pathIn(tree, {&kTool, &kUnversioned}), "1.0"},
      {&tree, testing_support::pathIn(tree, {&kTool, &kVersioned}), "2.1.0"},
      {&bareTree, testing_support::pathIn(bareTree, {&kBareTool}), "Unspecified version"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    expectRendered(render(cairn::ParseOutcome{cairn::ParseError::versionRequested(), row.path}, *row.tree), 0,
                   row.text + "\n", "");
  }
}

TEST(MakeExitMessage, ErrorLinesOpenWithTheRootsLabel) {
  const cairn::CommandTree tree = std::get<cairn::CommandTree>(cairn::CommandTree::build(kTool));
  // The path holds just the root, so the usage block after the error is the root's own.
  expectRendered(render(cairn::ParseOutcome{cairn::ParseError::invalidOption("---"), {&tree.root()}}, tree),
                 64, "",
                 "Fehler: Invalid option: ---\n"
                 "Usage: tool <subcommand>\n"
                 "  See 'tool --help' for more information.\n");
  // A system error carries no command path, so the label can only come from the tree that is
  // passed in. No usage block follows it.
  expectRendered(render(cairn::SystemError{EACCES}, tree), 1, "", "Fehler: Permission denied\n");
}

TEST(RenderExitMessage, LeavesOutEmptyParts) {
  struct Row {
    std::string name;
    std::string label;
    std::string message;
    std::string helpLine;
    std::string usage;
    std::string text;
  };
  // The label belongs to the message and vanishes with it: with no message, "Error" isn't written
  // even though it is set. The message brings its own newline, which stays when no usage follows,
  // while the usage is added as it stands.
  const std::vector<Row> rows = {
      {"every part", "Error", "Bad.", "--a <a>  A.", "Usage: x", "Error: Bad.\nHelp:  --a <a>  A.\nUsage: x"},
      {"no help line", "Error", "Bad.", "", "Usage: x", "Error: Bad.\nUsage: x"},
      {"no message", "Error", "", "", "Usage: x", "Usage: x"},
      {"no usage", "Error", "Bad.", "", "", "Error: Bad.\n"},
      {"no label", "", "Bad.", "", "Usage: x", "Bad.\nUsage: x"},
      {"nothing", "Error", "", "", "", ""},
  };
  // Turns a string into a callback that appends it. The callback keeps a reference and not a copy,
  // so the string must live until the callback has run; the row's fields do.
  auto appending = [](const std::string& part) { return [&part](std::string& out) { out += part; }; };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Appended after text already there, which stays.
    std::string out = "before|";
    cairn::appendFailureText(out, row.label, appending(row.message), appending(row.helpLine),
                             appending(row.usage));
    // The text already present also catches a check for emptiness that looks at the whole buffer
    // instead of at what a part added: in the "nothing" row just "before|" may remain.
    EXPECT_EQ(out, "before|" + row.text);
  }
}

TEST(RenderExitMessage, KindsGoToTheirStreamWithTheirStatus) {
  using Kind = cairn::ExitMessage::Kind;
  struct Row {
    cairn::ExitMessage message;
    int status;
  };
  // The 9 is a decoy: help must give 0 and validation 64 whatever number is stored, while the
  // other kind passes its own 7 or 3 through.
  const std::vector<Row> rows = {
      {{Kind::Help, "screen", 9}, 0},
      {{Kind::Validation, "Error: Bad.", 9}, 64},
      {{Kind::Other, "Error: Broke.", 7}, 7},
      {{Kind::Other, "", 3}, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.message.text);
    EXPECT_EQ(row.message.exitStatus(), row.status);
    // Help alone goes to standard output; the other two kinds go to standard error, even when the
    // text is empty.
    EXPECT_EQ(row.message.toStandardOutput(), row.message.kind == Kind::Help);
  }
}

TEST(RenderExitMessage, AnErrorLineOpensWithTheLabelOnlyWhenItHasText) {
  struct Row {
    std::string label;
    std::string message;
    std::string text;
  };
  const std::vector<Row> rows = {
      {"Error", "Broke.", "Error: Broke."},
      {"Error", "", ""},
      {"", "Broke.", "Broke."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    std::string out;
    // The result tells whether anything was written. An empty message must give false and leave no
    // stray "Error: " behind, though the label comes first in the line and the message is known
    // only once the callback has run.
    EXPECT_EQ(cairn::appendLabelled(out, row.label, ": ", [&](std::string& text) { text += row.message; }),
              !row.text.empty());
    EXPECT_EQ(out, row.text);
  }
}

} // namespace
