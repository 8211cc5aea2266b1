// The built helper end to end: help requests and failures with their streams and statuses, help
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

#include "tests/cli/exit/helper_shaped_tree.hpp"
#include "tests/support/golden.hpp"
#include "tests/support/run_process.hpp"

namespace {

using testing_support::ProcessOutput;
using testing_support::RunOptions;

using exit_fixture::kReloadHelpLine;
using exit_fixture::kReloadUsage;
using exit_fixture::kRootUsage;

// The width-related variables unset, the rest of the test's environment kept.
RunOptions withColumns(std::optional<std::string> columns) {
  return {{{"COLUMNS", std::move(columns)}, {"LINES", std::nullopt}}, false, std::nullopt};
}

std::string commandLine(const std::vector<std::string>& args) {
  std::string line = "helper";
  for (const std::string& arg : args) line += " [" + arg + "]";
  return line;
}

struct ScreenCase {
  std::vector<std::string> args;
  std::string golden; // under tests/golden/exit, without the width
};

TEST(HelperBinary, EveryWayOfAskingForHelpPrintsItsScreen) {
  const std::vector<ScreenCase> cases = {
      {{}, "root"},
      {{"-h"}, "root"},
      {{"--help"}, "root"},
      {{"--help-hidden"}, "root"},
      {{"--help", "--help-hidden"}, "root"},
      {{"help"}, "root"},
      {{"help", "unknown-word"}, "root"},
      {{"help", "-h"}, "root"},
      {{"help", "--help"}, "root"},
      {{"help", "-help"}, "root"},
      {{"help", "reload-launch-agent"}, "reload"},
      {{"help", "reload-launch-agent", "extra", "words"}, "reload"},
      {{"reload-launch-agent", "-h"}, "reload"},
      {{"reload-launch-agent", "--help"}, "reload"},
      {{"reload-launch-agent", "--service-identifier", "sample-agent", "--help"}, "reload"},
      {{"reload-launch-agent", "-h", "--service-identifier", "sample-agent"}, "reload"},
      {{"help", "help"}, "help"},
  };
  for (const ScreenCase& row : cases) {
    SCOPED_TRACE(commandLine(row.args));
    ProcessOutput output = testing_support::runHelper(row.args, withColumns(std::nullopt));
    EXPECT_EQ(output.status, 0);
    testing_support::expectMatchesGolden(output.out, "exit/" + row.golden + "-80.txt");
    EXPECT_EQ(output.err, "");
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
  const std::vector<ScreenCase> screens = {{{}, "root"}, {{"help", "reload-launch-agent"}, "reload"},
                                           {{"help", "help"}, "help"}};
  for (const Row& row : rows) {
    for (const ScreenCase& screen : screens) {
      SCOPED_TRACE("COLUMNS=[" + row.columns.value_or("unset") + "] " + commandLine(screen.args));
      ProcessOutput output = testing_support::runHelper(screen.args, withColumns(row.columns));
      EXPECT_EQ(output.status, 0);
      testing_support::expectMatchesGolden(output.out, "exit/" + screen.golden + "-" + row.width + ".txt");
      EXPECT_EQ(output.err, "");
    }
  }
}

struct FailureCase {
  std::vector<std::string> args;
  std::string err;
};

TEST(HelperBinary, CommandLineFailuresGoToStandardErrorWithStatus64) {
  std::vector<std::string> manyEmpty = {"reload-launch-agent", "--service-identifier", "x"};
  manyEmpty.resize(manyEmpty.size() + 10000);
  std::string listed = "''";
  for (int i = 1; i < 10000; ++i) listed += ", ''";
  const std::vector<FailureCase> cases = {
      {manyEmpty, "Error: 10000 unexpected arguments: " + listed + "\n" + kReloadUsage},
      {{"reload-launch-agent"},
       "Error: Missing expected argument '--service-identifier <service-identifier>'\n" + kReloadHelpLine +
           kReloadUsage},
      {{"reload-launch-agent", "--service-identifier"},
       "Error: Missing value for '--service-identifier <service-identifier>'\n" + kReloadHelpLine + kReloadUsage},
      {{"reload-launch-agent", "--service-identifier", "x", "--bogus"},
       "Error: Unknown option '--bogus'\n" + kReloadUsage},
      {{"reload-launch-agent", "--service-identifier", "x", "--service-identifer", "y"},
       "Error: Unknown option '--service-identifer'. Did you mean '--service-identifier'?\n" + kReloadUsage},
      {{"--service-identifer", "x"}, "Error: Unknown option '--service-identifer'\n" + kRootUsage},
      {{"reload-launch-agent", "--service-identifier", "x", "a"}, "Error: Unexpected argument 'a'\n" + kReloadUsage},
      {{"reload-launch-agent", "--service-identifier", "x", "a", "b"},
       "Error: 2 unexpected arguments: 'a', 'b'\n" + kReloadUsage},
      {{"--generate-completion-script", "foo"},
       "Error: Can't generate completion scripts for 'foo'.\n"
       "Please use --generate-completion-script=<shell> with one of:\n"
       "    zsh bash fish\n" +
           kRootUsage},
      {{"reload-launch-agent", "--service-identifier", "a/b"},
       "Error: The service identifier 'a/b' must not contain '/'.\n" + kReloadUsage},
      {{"---completion"}, "Error: Internal error. Invalid state while parsing command-line arguments.\n" + kRootUsage},
  };
  for (const FailureCase& row : cases) {
    SCOPED_TRACE(commandLine(row.args));
    ProcessOutput output = testing_support::runHelper(row.args, withColumns(std::nullopt));
    EXPECT_EQ(output.status, 64);
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(output.err, row.err);
  }
}

// A home folder whose Library/LaunchAgents the stand-in launchctl reads its orders from.
class TemporaryHome {
public:
  TemporaryHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "helper-exit-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
    path_ = pattern;
    std::filesystem::create_directories(path_ + "/Library/LaunchAgents");
  }
  ~TemporaryHome() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryHome(const TemporaryHome&) = delete;
  TemporaryHome& operator=(const TemporaryHome&) = delete;

  const std::string& path() const { return path_; }
  void failStep(const std::string& subcommand) const {
    std::ofstream(path_ + "/Library/LaunchAgents/" + subcommand + ".status") << "1\n";
  }

private:
  std::string path_;
};

TEST(HelperBinary, ReloadEndsWithZeroOrTheRunErrorStatus) {
  const std::vector<std::string> args = {"reload-launch-agent", "--service-identifier", "sample-agent"};
  {
    TemporaryHome home;
    home.failStep("unload"); // an agent that was not loaded still gets loaded
    ProcessOutput output = testing_support::runHelper(args, {{{"HOME", home.path()}}, false, std::nullopt});
    EXPECT_EQ(output.status, 0);
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(output.err, "");
  }
  {
    TemporaryHome home;
    home.failStep("load");
    ProcessOutput output = testing_support::runHelper(args, {{{"HOME", home.path()}}, false, std::nullopt});
    EXPECT_EQ(output.status, 1);
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(output.err, "Error: Failed to restart. Please make sure the launch agent is already loaded.\n");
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

TEST(HelperBinary, ABrokenOutputStreamEndsTheProcessWithAStatusNotASignal) {
  struct Row {
    std::vector<std::string> args;
    int descriptor;
    int status;       // into a pipe without reader: the status with the stream open
    int closedStatus; // with the stream closed: a write that fails is no success
  };
  const std::vector<Row> rows = {
      {{"--help"}, STDOUT_FILENO, 0, 1},
      {{}, STDOUT_FILENO, 0, 1},
      {{"--generate-completion-script", "bash"}, STDOUT_FILENO, 0, 1},
      {{"--experimental-dump-help"}, STDOUT_FILENO, 0, 1},
      {{"reload-launch-agent"}, STDERR_FILENO, 64, 64},
  };
  for (const Row& row : rows) {
    for (Broken broken : {Broken::Closed, Broken::NoReader}) {
      SCOPED_TRACE(commandLine(row.args) + (broken == Broken::Closed ? " with the stream closed" : " into a pipe without reader"));
      BrokenStreamRun run = runWithBrokenStream(row.args, row.descriptor, broken);
      EXPECT_EQ(run.signal, 0);
      EXPECT_EQ(run.status, broken == Broken::Closed ? row.closedStatus : row.status);
    }
  }
}

} // namespace
