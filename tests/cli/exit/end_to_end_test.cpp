// The built helper end to end: the shared command lines with their streams and statuses, help
// screens at several widths, and output to a stream that is closed or has no reader.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <system_error>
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
    for (const auto& [name, value] : row.environment) options.environment[name] = value;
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
      {std::nullopt, "80"}, {"80", "80"}, {"40", "40"}, {"26", "26"}, {"0", "0"},
      // Values that are not a whole decimal integer do not count.
      {"80 ", "80"}, {"abc", "80"}, {"", "80"}, {"4x", "80"},
  };
  struct Screen {
    std::vector<std::string> args;
    std::string golden; // under tests/golden/help, without the width
  };
  const std::vector<Screen> screens = {
      {{}, "root"}, {{"help", "reload-launch-agent"}, "reload-launch-agent"}, {{"help", "help"}, "help"}};
  for (const Row& row : rows) {
    for (const Screen& screen : screens) {
      SCOPED_TRACE("COLUMNS=[" + row.columns.value_or("unset") + "] " + helper_shape::commandLineText(screen.args));
      ProcessOutput output = testing_support::runHelper(screen.args, withColumns(row.columns));
      EXPECT_EQ(output.status, 0);
      testing_support::expectWritten(output.out, "golden:help/" + screen.golden + "-" + row.width + ".txt");
      EXPECT_EQ(output.err, "");
    }
  }
}

// How the stream the helper writes to is broken.
enum class Broken { Closed, NoReader };

struct BrokenStreamRun {
  int status = -1; // the exit status, or -1 after a signal
  int signal = 0;
};

// Runs the helper with `descriptor` (1 or 2) closed, or as a pipe whose reading end is already
// closed; the other output stream goes to /dev/null. SIGPIPE starts at its default action.
BrokenStreamRun runWithBrokenStream(const std::vector<std::string>& args, int descriptor, Broken broken) {
  int ends[2] = {-1, -1};
  if (broken == Broken::NoReader) {
    if (pipe(ends) != 0) ADD_FAILURE() << "pipe: " << std::strerror(errno);
    close(ends[0]);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 3 - descriptor, "/dev/null", O_WRONLY, 0);
  if (broken == Broken::NoReader) {
    posix_spawn_file_actions_adddup2(&actions, ends[1], descriptor);
    posix_spawn_file_actions_addclose(&actions, ends[1]);
  } else {
    posix_spawn_file_actions_addclose(&actions, descriptor);
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  std::vector<std::string> words = {HELPER_BINARY_PATH};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  char columns[] = "COLUMNS=80";
  char* envp[] = {columns, nullptr};

  pid_t child = 0;
  int error = posix_spawn(&child, HELPER_BINARY_PATH, &actions, &attributes, argv.data(), envp);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (ends[1] >= 0) close(ends[1]);
  BrokenStreamRun run;
  if (error != 0) {
    ADD_FAILURE() << "posix_spawn: " << std::strerror(error);
    return run;
  }
  int status = 0;
  while (waitpid(child, &status, 0) == -1 && errno == EINTR) {
  }
  if (WIFSIGNALED(status)) {
    run.signal = WTERMSIG(status);
  } else {
    run.status = WEXITSTATUS(status);
  }
  return run;
}

TEST(HelperBinary, ABrokenOutputStreamChangesNeitherStatusNorSurvival) {
  struct Row {
    std::vector<std::string> args;
    int descriptor;
    int status;
  };
  const std::vector<Row> rows = {
      {{"--help"}, STDOUT_FILENO, 0},
      {{}, STDOUT_FILENO, 0},
      {{"--generate-completion-script", "bash"}, STDOUT_FILENO, 0},
      {{"--experimental-dump-help"}, STDOUT_FILENO, 0},
      {{"reload-launch-agent"}, STDERR_FILENO, 64},
  };
  for (const Row& row : rows) {
    for (Broken broken : {Broken::Closed, Broken::NoReader}) {
      SCOPED_TRACE(helper_shape::commandLineText(row.args) + (broken == Broken::Closed ? " with the stream closed" : " into a pipe without reader"));
      BrokenStreamRun run = runWithBrokenStream(row.args, row.descriptor, broken);
      EXPECT_EQ(run.signal, 0);
      EXPECT_EQ(run.status, row.status);
    }
  }
}

} // namespace
