// The helper binary with a tool that is missing, cannot run, fails, floods or is killed; with
// signal settings inherited from its caller; and with HOME unset, empty or relative.
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/hostile/helper_texts.hpp"
#include "tests/hostile/hostile_process.hpp"
#include "tests/hostile/tool_folder.hpp"

namespace {

using namespace hostile_testing;
using testing_support::ProcessOutput;

const std::vector<std::string> kReload = {"reload-launch-agent", "--service-identifier", "agent"};

// The log of the script called with unload and then load on the agent's property list in `home`.
std::string bothCalls(const std::string& home) {
  const std::string plist = home + "/Library/LaunchAgents/agent.plist";
  return "call unload " + plist + "\ncall load " + plist + "\n";
}

TEST(HostileChild, EndsWithTheToolsOutcome) {
  ToolFolder tool;
  const std::string home = tool.folder() + "/home";
  struct Case {
    const char* name;
    std::string body; // of the script
    int status;
    std::string err;
  };
  const Case cases[] = {
      {"success", "exit 0", 0, ""},
      {"unload exits 255", "[ \"$1\" = unload ] && exit 255; exit 0", 0, ""},
      {"load exits 255", "[ \"$1\" = load ] && exit 255; exit 0", 1, kRestartFailed},
      {"load killed by SIGSEGV", "[ \"$1\" = load ] && kill -s SEGV $$; exit 0", 1, kRestartFailed},
      {"both killed by SIGKILL", "kill -s KILL $$", 1, kRestartFailed},
      // Standard output is discarded, however much there is; standard error is the helper's.
      {"100 MB on standard output", "/usr/bin/head -c 104857600 /dev/zero", 0, ""},
      {"messages on standard error", "echo \"$1 says\" >&2", 0, "unload says\nload says\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tool.clearLog();
    tool.script(c.body);
    ProcessOutput result = tool.runHelper({.environment = {"HOME=" + home}}, kReload);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(tool.log(), bothCalls(home));
  }
}

TEST(HostileChild, ToolGetsTheStandardDescriptorsOnly) {
  ToolFolder tool;
  tool.link(HELPER_OPEN_DESCRIPTORS_PATH);
  struct Case {
    const char* name;
    Stream err;
    bool inputClosed;
    long openFiles;   // the limit on open descriptors, set after 7 and 8 were opened; 0 for none
    std::string seen; // by each of the two runs
  };
  const Case cases[] = {
      {"descriptors 7 and 8 left open", Stream::Collected, false, 0, "0 1 2\n"},
      // A closed standard error stays closed.
      {"descriptors 7 and 8 left open, error closed", Stream::Closed, false, 0, "0 1\n"},
      // A limit that leaves no room for descriptors from 3 on changes nothing: 7 and 8, opened
      // before it, are still not passed on. (The tool needs one descriptor free to record them.)
      {"a limit of 3 open descriptors, input closed", Stream::Collected, true, 3, "1 2\n"},
      {"a limit of 2 open descriptors, input closed", Stream::Collected, true, 2, "1 2\n"},
      // With a single descriptor allowed, none can be opened on /dev/null for standard output.
      {"a limit of 1 open descriptor, input closed", Stream::Collected, true, 1, "2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // AddressSanitizer's runtime cannot start a program with so few descriptors (it waits
    // forever), and the helper and the tool are built with it here.
    if (kSanitized && c.openFiles > 0) continue;
    std::remove((tool.folder() + "/descriptors").c_str());
    ProcessOutput result = tool.runHelper({.environment = {"HOME=" + tool.folder()},
                                           .err = c.err,
                                           .openFiles = c.openFiles,
                                           .inputClosed = c.inputClosed,
                                           .openDescriptors = {7, 8}},
                                          kReload);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    std::ifstream in(tool.folder() + "/descriptors");
    std::ostringstream seen;
    seen << in.rdbuf();
    EXPECT_EQ(seen.str(), c.seen + c.seen);
  }
}

TEST(HostileChild, ToolCannotStart) {
  enum class Tool { Missing, NotExecutable, Directory, MissingInterpreter };
  struct Case {
    const char* name;
    Tool kind;
    std::string err; // the system's description of the failed launch
  };
  const Case cases[] = {
      {"missing", Tool::Missing, "Error: No such file or directory\n"},
      {"not executable", Tool::NotExecutable, "Error: Permission denied\n"},
      {"a directory", Tool::Directory, "Error: Permission denied\n"},
      {"its interpreter missing", Tool::MissingInterpreter, "Error: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToolFolder tool;
    if (c.kind == Tool::NotExecutable) tool.file("#!/bin/sh\nexit 0\n", 0644);
    if (c.kind == Tool::Directory) tool.directory();
    if (c.kind == Tool::MissingInterpreter) tool.file("#!/nonexistent/sh\nexit 0\n", 0755);
    ProcessOutput result = tool.runHelper({.environment = {"HOME=" + tool.folder()}}, kReload);
    expectWellFormed(result);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err);
  }
}

TEST(HostileChild, ToolStartsWithDefaultSignalsWhateverTheHelperInherited) {
  ToolFolder tool;
  const std::string home = tool.folder() + "/home";
  struct Case {
    const char* name;
    Caller caller;
    std::string body;
    int status;
  };
  // The script sends itself the signal on load; it survives only when the signal is ignored or
  // blocked, and then exits 0, which would make the reload succeed.
  const Case cases[] = {
      {"SIGPIPE ignored", {.ignoredSignals = {"PIPE"}}, "[ \"$1\" = load ] && kill -s PIPE $$; exit 0", 1},
      {"SIGINT ignored", {.ignoredSignals = {"INT"}}, "[ \"$1\" = load ] && kill -s INT $$; exit 0", 1},
      {"SIGTERM blocked", {.blockedSignals = {SIGTERM}}, "[ \"$1\" = load ] && kill -s TERM $$; exit 0", 1},
      // With SIGCHLD ignored the system would reap the tool itself and its status would be lost.
      {"SIGCHLD ignored, success", {.ignoredSignals = {"CHLD"}}, "exit 0", 0},
      {"SIGCHLD ignored, failed load",
       {.ignoredSignals = {"CHLD"}},
       "[ \"$1\" = load ] && exit 3; exit 0",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tool.clearLog();
    tool.script(c.body);
    Caller caller = c.caller;
    caller.environment = {"HOME=" + home};
    ProcessOutput result = tool.runHelper(caller, kReload);
    expectWellFormed(result);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, c.status == 0 ? "" : kRestartFailed);
    EXPECT_EQ(tool.log(), bothCalls(home));
  }
}

// The current user's home folder from the password database, or empty.
std::string passwordDatabaseHome() {
  const passwd* entry = getpwuid(getuid());
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

TEST(HostileChild, HomeFolderFallsBackToThePasswordDatabase) {
  const std::string database = passwordDatabaseHome();
  if (database.empty() || database.front() != '/')
    GTEST_SKIP() << "no absolute home folder in the password database";
  ToolFolder tool;
  tool.script("exit 0");
  struct Case {
    std::vector<std::string> environment;
    std::string home; // the folder that the property list is found in
  };
  const Case cases[] = {
      {{}, database},   {{"HOME="}, database}, {{"HOME=relative/home"}, database}, {{"HOME=\xff"}, database},
      {{"HOME=/"}, ""}, {{"HOME=//"}, ""},     {{"HOME=/tmp/\xff/"}, "/tmp/\xff"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.environment));
    tool.clearLog();
    ProcessOutput result = tool.runHelper({.environment = c.environment}, kReload);
    expectWellFormed(result);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(tool.log(), bothCalls(c.home));
  }
}

} // namespace
