#include "app/posix_process_runner.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/agent_folder.hpp"
#include "tests/support/interrupting_timer.hpp"

namespace app {
void PrintTo(const ProcessEnd& end, std::ostream* out) {
  static const char* const kKinds[] = {"exited", "signaled", "notLaunched", "waitFailed"};
  *out << kKinds[static_cast<int>(end.kind)] << "(" << end.value << ")";
}
} // namespace app

namespace {

using app::PosixProcessRunner;
using app::ProcessEnd;
using testing_support::AgentFolder;

// `path` run by a fresh runner with the words `arguments` and the variables `environment`.
ProcessEnd spawn(std::string_view path, std::initializer_list<std::string_view> arguments,
                 std::initializer_list<std::string_view> environment) {
  PosixProcessRunner runner;
  return runner.run(path, {arguments.begin(), arguments.size()}, {environment.begin(), environment.size()});
}

// True when this process has no child left to reap: the runner has waited for its child, and a
// grandchild it left behind is not ours.
bool noChildLeft() {
  return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

ProcessEnd runFake(const AgentFolder& agents, const std::string& subcommand) {
  return spawn(HELPER_FAKE_LAUNCHCTL, {subcommand, agents.plist("agent")}, {"PATH=/usr/bin"});
}

TEST(PosixProcessRunner, PassesWordsVerbatimAndExactlyTheGivenEnvironment) {
  AgentFolder agents;
  // Words a shell would split, expand or glob arrive as they are.
  std::string path = agents.folder() + "/it's $HOME * a \"b\".plist";
  ProcessEnd end =
      spawn(HELPER_FAKE_LAUNCHCTL, {"load", path, ""}, {"PATH=/usr/bin", "GREETING=hello world"});
  EXPECT_EQ(end, ProcessEnd::exited(0));
  EXPECT_EQ(agents.log(),
            "call\narg load\narg " + path + "\narg \nenv GREETING=hello world\nenv PATH=/usr/bin\n");
}

TEST(PosixProcessRunner, ReportsHowTheChildEnded) {
  using Arrangement = std::pair<const char*, const char*>; // a file for the "load" step and its contents
  struct Case {
    const char* name;
    std::vector<Arrangement> arranged;
    ProcessEnd expected;
    bool interrupted = false; // a handled signal interrupts the wait for the child, again and again
  };
  const Case cases[] = {
      {"no arrangement", {}, ProcessEnd::exited(0)},
      {"status 3", {{"load.status", "3"}}, ProcessEnd::exited(3)},
      {"status 255", {{"load.status", "255"}}, ProcessEnd::exited(255)},
      {"killed by SIGTERM", {{"load.signal", "TERM"}}, ProcessEnd::signaled(SIGTERM)},
      {"killed by SIGKILL", {{"load.signal", "KILL"}}, ProcessEnd::signaled(SIGKILL)},
      // A child writing far more than a pipe holds finishes, and its writes succeed.
      {"10 MB on standard output", {{"load.flood", "10485760"}}, ProcessEnd::exited(0)},
      {"status 3 after a while, the wait interrupted",
       {{"load.sleep", "0.3"}, {"load.status", "3"}},
       ProcessEnd::exited(3),
       true},
      {"killed by SIGTERM after a while, the wait interrupted",
       {{"load.sleep", "0.3"}, {"load.signal", "TERM"}},
       ProcessEnd::signaled(SIGTERM),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AgentFolder agents;
    for (const auto& [file, contents] : c.arranged)
      agents.arrange(file, contents);
    std::optional<testing_support::InterruptingTimer> timer;
    if (c.interrupted) timer.emplace();
    EXPECT_EQ(runFake(agents, "load"), c.expected);
    if (timer) {
      EXPECT_GT(timer->caught(), 0);
    }
    EXPECT_TRUE(noChildLeft());
  }
}

TEST(PosixProcessRunner, ReportsTheErrnoOfAFailedLaunch) {
  AgentFolder agents;
  agents.arrange("not-executable.sh", "#!/bin/sh");
  struct Case {
    std::string path;
    int error;
  };
  const Case cases[] = {
      {agents.folder() + "/missing-tool", ENOENT},
      {agents.folder() + "/not-executable.sh", EACCES},
      {agents.folder(), EACCES}, // a directory
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(spawn(c.path, {"load", "x"}, {"PATH=/usr/bin"}), ProcessEnd::notLaunched(c.error));
  }
}

// Standard output sent into a pipe while the object lives.
class StandardOutputIntoAPipe {
public:
  StandardOutputIntoAPipe() {
    if (pipe(ends_) != 0) ADD_FAILURE() << "pipe failed";
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    dup2(ends_[1], STDOUT_FILENO);
    close(ends_[1]);
  }
  ~StandardOutputIntoAPipe() {
    restore();
    close(ends_[0]);
  }
  StandardOutputIntoAPipe(const StandardOutputIntoAPipe&) = delete;
  StandardOutputIntoAPipe& operator=(const StandardOutputIntoAPipe&) = delete;

  // Puts standard output back and tells whether every other holder of the pipe lets go of it
  // within `seconds`: its reader then meets the end, and nothing was written into it.
  bool restoreAndSeeTheEndWithin(int seconds) {
    restore();
    pollfd watched{ends_[0], POLLIN, 0};
    if (poll(&watched, 1, seconds * 1000) != 1) return false;
    char byte = 0;
    return read(ends_[0], &byte, 1) == 0;
  }

private:
  void restore() {
    if (saved_ < 0) return;
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
    saved_ = -1;
  }
  int ends_[2] = {-1, -1};
  int saved_ = -1;
};

TEST(PosixProcessRunner, ReturnsWhileAGrandchildKeepsStandardOutputOpen) {
  AgentFolder agents;
  agents.arrange("load.grandchild");
  StandardOutputIntoAPipe output;
  auto run = std::async(std::launch::async, [&] { return runFake(agents, "load"); });
  // The grandchild sleeps for two minutes; a runner that waits for it fails here within seconds.
  if (run.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ADD_FAILURE() << "the runner waits for the grandchild";
    agents.stopGrandchild();
  }
  EXPECT_EQ(run.get(), ProcessEnd::exited(0));
  EXPECT_TRUE(noChildLeft());
  pid_t grandchild = agents.grandchild();
  ASSERT_GT(grandchild, 0);
  EXPECT_EQ(kill(grandchild, 0), 0);
  // The child's standard output was not the runner's: the grandchild holds nothing of it.
  EXPECT_TRUE(output.restoreAndSeeTheEndWithin(5));
}

// Descriptor `number` open on /dev/null, without close-on-exec, as a caller may leave one, while
// the object lives.
class InheritableDescriptor {
public:
  explicit InheritableDescriptor(int number) : number_(number) {
    if (fcntl(number_, F_GETFD) != -1) ADD_FAILURE() << "descriptor " << number_ << " is already open";
    int opened = open("/dev/null", O_RDONLY);
    if (opened < 0 || dup2(opened, number_) != number_) ADD_FAILURE() << "cannot open descriptor " << number_;
    if (opened >= 0 && opened != number_) close(opened);
  }
  ~InheritableDescriptor() { close(number_); }
  InheritableDescriptor(const InheritableDescriptor&) = delete;
  InheritableDescriptor& operator=(const InheritableDescriptor&) = delete;

private:
  int number_;
};

TEST(PosixProcessRunner, ChildGetsTheStandardDescriptorsOnly) {
  AgentFolder agents;
  InheritableDescriptor seven(7);
  InheritableDescriptor eight(8);
  EXPECT_EQ(spawn(HELPER_OPEN_DESCRIPTORS_PATH, {agents.folder() + "/descriptors"}, {}),
            ProcessEnd::exited(0));
  EXPECT_EQ(agents.read("descriptors"), "0 1 2\n");
}

// Restores one signal's disposition and the signal mask when the test ends.
class SignalStateSaver {
public:
  explicit SignalStateSaver(int signal) : signal_(signal) {
    sigaction(signal_, nullptr, &action_);
    sigprocmask(SIG_SETMASK, nullptr, &mask_);
  }
  ~SignalStateSaver() {
    sigaction(signal_, &action_, nullptr);
    sigprocmask(SIG_SETMASK, &mask_, nullptr);
  }
  SignalStateSaver(const SignalStateSaver&) = delete;
  SignalStateSaver& operator=(const SignalStateSaver&) = delete;

private:
  int signal_;
  struct sigaction action_ {};
  sigset_t mask_{};
};

void ignoreSignal(int signal) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(signal, &ignore, nullptr);
}

void blockSignal(int signal) {
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, signal);
  sigprocmask(SIG_BLOCK, &blocked, nullptr);
}

TEST(PosixProcessRunner, ChildStartsWithDefaultSignalHandling) {
  struct Case {
    const char* name;
    int signal;
    void (*inherit)(int);
  };
  const Case cases[] = {
      {"SIGTERM ignored by the helper", SIGTERM, ignoreSignal},
      {"SIGTERM blocked by the helper", SIGTERM, blockSignal},
      {"SIGPIPE ignored by the helper", SIGPIPE, ignoreSignal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignalStateSaver saved(c.signal);
    c.inherit(c.signal);
    AgentFolder agents;
    agents.arrange("load.signal", c.signal == SIGPIPE ? "PIPE" : "TERM");
    EXPECT_EQ(runFake(agents, "load"), ProcessEnd::signaled(c.signal));
  }
}

TEST(PosixProcessRunner, KeepsTheStatusWhenTheHelperIgnoresChildSignals) {
  SignalStateSaver saved(SIGCHLD);
  ignoreSignal(SIGCHLD);
  AgentFolder agents;
  agents.arrange("load.status", "3");
  EXPECT_EQ(runFake(agents, "load"), ProcessEnd::exited(3));
  struct sigaction after {};
  sigaction(SIGCHLD, nullptr, &after);
  EXPECT_EQ(after.sa_handler, SIG_IGN);
}

} // namespace
