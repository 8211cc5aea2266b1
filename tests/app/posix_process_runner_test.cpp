#include "app/posix_process_runner.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/agent_folder.hpp"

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

// True when this process has no child left to reap: the runner has waited for its child, and a
// grandchild it left behind is not ours.
bool noChildLeft() {
  return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

ProcessEnd runFake(const AgentFolder& agents, const std::string& subcommand) {
  PosixProcessRunner runner;
  return runner.run(HELPER_FAKE_LAUNCHCTL, {subcommand, agents.plist("agent")}, {"PATH=/usr/bin"});
}

TEST(PosixProcessRunner, PassesWordsVerbatimAndExactlyTheGivenEnvironment) {
  AgentFolder agents;
  // Words a shell would split, expand or glob arrive as they are.
  std::string path = agents.folder() + "/it's $HOME * a \"b\".plist";
  PosixProcessRunner runner;
  ProcessEnd end =
      runner.run(HELPER_FAKE_LAUNCHCTL, {"load", path, ""}, {"PATH=/usr/bin", "GREETING=hello world"});
  EXPECT_EQ(end, ProcessEnd::exited(0));
  EXPECT_EQ(agents.log(),
            "call\narg load\narg " + path + "\narg \nenv GREETING=hello world\nenv PATH=/usr/bin\n");
}

TEST(PosixProcessRunner, ReportsHowTheChildEnded) {
  struct Case {
    const char* name;
    const char* file; // arranged for the "load" step
    const char* contents;
    ProcessEnd expected;
  };
  const Case cases[] = {
      {"no arrangement", nullptr, "", ProcessEnd::exited(0)},
      {"status 3", "load.status", "3", ProcessEnd::exited(3)},
      {"status 255", "load.status", "255", ProcessEnd::exited(255)},
      {"killed by SIGTERM", "load.signal", "TERM", ProcessEnd::signaled(SIGTERM)},
      {"killed by SIGKILL", "load.signal", "KILL", ProcessEnd::signaled(SIGKILL)},
      // A child writing far more than a pipe holds finishes, and its writes succeed.
      {"10 MB on standard output", "load.flood", "10485760", ProcessEnd::exited(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AgentFolder agents;
    if (c.file != nullptr) agents.arrange(c.file, c.contents);
    EXPECT_EQ(runFake(agents, "load"), c.expected);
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
    PosixProcessRunner runner;
    EXPECT_EQ(runner.run(c.path, {"load", "x"}, {"PATH=/usr/bin"}), ProcessEnd::notLaunched(c.error));
  }
}

TEST(PosixProcessRunner, ReturnsWhileAGrandchildKeepsStandardOutputOpen) {
  AgentFolder agents;
  agents.arrange("load.grandchild");
  EXPECT_EQ(runFake(agents, "load"), ProcessEnd::exited(0));
  EXPECT_TRUE(noChildLeft());
  pid_t grandchild = agents.grandchild();
  ASSERT_GT(grandchild, 0);
  // Had the wait lasted until the output closed, the grandchild would be gone by now.
  EXPECT_EQ(kill(grandchild, 0), 0);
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
  PosixProcessRunner runner;
  EXPECT_EQ(runner.run(HELPER_OPEN_DESCRIPTORS_PATH, {agents.folder() + "/descriptors"}, {}),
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
