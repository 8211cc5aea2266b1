// The built helper end to end: the shared command lines with their streams and statuses, and help
// screens at several widths. Output into closed streams is with the hostile callers.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/agent_folder.hpp"
#include "tests/support/golden.hpp"
#include "tests/support/helper_command_lines.hpp"
#include "tests/support/run_process.hpp"

namespace {

using testing_support::ProcessOutput;
using testing_support::RunOptions;

// The width-related variables unset, the rest of the test's environment kept.
RunOptions withColumns(std::optional<std::string> columns) {
  return {{{"COLUMNS", std::move(columns)}, {"LINES", std::nullopt}}, false, std::nullopt};
}

TEST(HelperBinary, AnswersEveryCommandLineOfTheSharedTable) {
  for (const helper_shape::CommandLineCase& row : helper_shape::commandLineCases()) {
    SCOPED_TRACE(helper_shape::commandLineText(row.args));
    // Only the row's variables, and a home whose agents the stand-in launchctl reloads.
    testing_support::AgentFolder agents;
    RunOptions options{.clearEnvironment = true};
    for (const auto& [name, value] : row.environment)
      options.environment[name] = value;
    options.environment["HOME"] = agents.home();
    ProcessOutput output = testing_support::runHelperWithTool(HELPER_FAKE_LAUNCHCTL, row.args, options);
    EXPECT_EQ(output.status, row.status);
    testing_support::expectWritten(output.out, row.out);
    testing_support::expectWritten(output.err, row.err);
  }
}

TEST(HelperBinary, HelpScreensFollowColumns) {
  struct Row {
    std::optional<std::string> columns;
    std::string width; // the golden files' width
  };
  const std::vector<Row> rows = {
      {std::nullopt, "80"},
      {"80", "80"},
      {"40", "40"},
      {"26", "26"},
      {"0", "0"},
      // Values that are not a whole decimal integer do not count.
      {"80 ", "80"},
      {"abc", "80"},
      {"", "80"},
      {"4x", "80"},
  };
  struct Screen {
    std::vector<std::string> args;
    std::string golden; // under tests/golden/help, without the width
  };
  const std::vector<Screen> screens = {
      {{}, "root"}, {{"help", "reload-launch-agent"}, "reload-launch-agent"}, {{"help", "help"}, "help"}};
  for (const Row& row : rows) {
    for (const Screen& screen : screens) {
      SCOPED_TRACE("COLUMNS=[" + row.columns.value_or("unset") + "] " +
                   helper_shape::commandLineText(screen.args));
      ProcessOutput output = testing_support::runHelper(screen.args, withColumns(row.columns));
      EXPECT_EQ(output.status, 0);
      testing_support::expectWritten(output.out, "golden:help/" + screen.golden + "-" + row.width + ".txt");
      EXPECT_EQ(output.err, "");
    }
  }
}

} // namespace
