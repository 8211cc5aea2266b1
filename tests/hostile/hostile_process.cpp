// Running a program with closed or abandoned output streams and inherited signal settings.
#include "tests/hostile/hostile_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace hostile_testing {
namespace {

using testing_support::ProcessOutput;

class Pipe {
public:
  Pipe() {
    if (pipe(ends_.data()) != 0) {
      ADD_FAILURE() << "pipe: " << std::strerror(errno);
      ends_ = {-1, -1};
    }
    // Only the child's copies, made by dup2, survive exec.
    for (int fd : ends_)
      if (fd >= 0) fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  ~Pipe() {
    close(0);
    close(1);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  int end(int which) const { return ends_[which]; }
  // Bytes put into the pipe before the program started, which the reader drops.
  std::size_t filler = 0;
  void close(int which) {
    if (ends_[which] >= 0) ::close(ends_[which]);
    ends_[which] = -1;
  }

private:
  std::array<int, 2> ends_{-1, -1};
};

// Connects descriptor `target` of the child as `mode` asks; `pipe` is used for the pipe modes.
void arrange(posix_spawn_file_actions_t& actions, Stream mode, int target, Pipe& pipe) {
  if (mode == Stream::Closed) {
    posix_spawn_file_actions_addclose(&actions, target);
    return;
  }
  if (mode == Stream::Full) {
    posix_spawn_file_actions_addopen(&actions, target, "/dev/full", O_WRONLY, 0);
    return;
  }
  if (mode == Stream::Slow) {
    // The writing end is shared with the child's copy: the child's writes find the pipe full
    // ("try again") instead of waiting.
    fcntl(pipe.end(1), F_SETFL, fcntl(pipe.end(1), F_GETFL) | O_NONBLOCK);
#ifdef F_SETPIPE_SZ
    fcntl(pipe.end(1), F_SETPIPE_SZ, 4096);
#endif
    // The pipe starts full, so that even the program's first write finds no room.
    const char filler[512] = {};
    ssize_t count = 0;
    while ((count = write(pipe.end(1), filler, sizeof filler)) > 0)
      pipe.filler += static_cast<std::size_t>(count);
  }
  posix_spawn_file_actions_adddup2(&actions, pipe.end(1), target);
  if (mode == Stream::NoReader) pipe.close(0);
}

// Reads the parent's ends of the pipes until each is closed by the child or given up by us.
void drain(Pipe& out, Stream outMode, Pipe& err, Stream errMode, ProcessOutput& output) {
  struct Reader {
    Pipe& pipe;
    Stream mode;
    std::string& sink;
  };
  std::array<Reader, 2> readers{Reader{out, outMode, output.out}, Reader{err, errMode, output.err}};
  for (;;) {
    std::vector<pollfd> watched;
    for (const Reader& reader : readers)
      if (reader.pipe.end(0) >= 0) watched.push_back({reader.pipe.end(0), POLLIN, 0});
    if (watched.empty()) return;
    if (poll(watched.data(), watched.size(), -1) < 0) {
      if (errno == EINTR) continue;
      ADD_FAILURE() << "poll: " << std::strerror(errno);
      return;
    }
    for (const pollfd& entry : watched) {
      if (entry.revents == 0) continue;
      Reader& reader = entry.fd == readers[0].pipe.end(0) ? readers[0] : readers[1];
      char buffer[65536];
      std::size_t wanted = sizeof buffer;
      if (reader.mode == Stream::OneByte) wanted = 1;
      if (reader.mode == Stream::Slow) {
        // Lets the pipe fill up before every small read.
        usleep(1000);
        wanted = 1024;
      }
      ssize_t count = read(entry.fd, buffer, wanted);
      if (count > 0 && (reader.mode == Stream::Collected || reader.mode == Stream::Slow)) {
        std::size_t dropped = std::min(reader.pipe.filler, static_cast<std::size_t>(count));
        reader.pipe.filler -= dropped;
        reader.sink.append(buffer + dropped, static_cast<std::size_t>(count) - dropped);
      }
      if (count == 0 || (count < 0 && errno != EINTR) || reader.mode == Stream::OneByte) reader.pipe.close(0);
    }
  }
}

std::vector<char*> nullTerminated(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& word : words)
    pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

} // namespace

ProcessOutput runAs(const Caller& caller, const std::string& program,
                    const std::vector<std::string>& arguments) {
  ProcessOutput output;
  std::vector<std::string> words;
  std::string path = program;
  if (!caller.ignoredSignals.empty() || caller.addressSpaceKiB > 0) {
    // A signal ignored at exec stays ignored in the new program, and limits stay too; the shell
    // sets them up and replaces itself with the program.
    std::string setup;
    if (!caller.ignoredSignals.empty()) {
      setup += "trap ''";
      for (const std::string& name : caller.ignoredSignals)
        setup += " " + name;
      setup += "; ";
    }
    if (caller.addressSpaceKiB > 0) setup += "ulimit -v " + std::to_string(caller.addressSpaceKiB) + "; ";
    path = "/bin/sh";
    words = {"sh", "-c", setup + "exec \"$0\" \"$@\"", program};
  } else {
    words = {program};
  }
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<std::string> environment = caller.environment;
  std::vector<char*> argv = nullTerminated(words);
  std::vector<char*> envp = nullTerminated(environment);

  Pipe out;
  Pipe err;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  arrange(actions, caller.out, STDOUT_FILENO, out);
  arrange(actions, caller.err, STDERR_FILENO, err);
  for (int descriptor : caller.openDescriptors)
    posix_spawn_file_actions_addopen(&actions, descriptor, "/dev/null", O_RDONLY, 0);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigfillset(&defaults);
  sigdelset(&defaults, SIGKILL);
  sigdelset(&defaults, SIGSTOP);
  sigset_t blocked;
  sigemptyset(&blocked);
  for (int signal : caller.blockedSignals)
    sigaddset(&blocked, signal);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &blocked);
  posix_spawnattr_setflags(&attributes, static_cast<short>(POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK));

  pid_t child = 0;
  int error = posix_spawn(&child, path.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  out.close(1);
  err.close(1);
  if (error != 0) {
    ADD_FAILURE() << "could not start " << program << ": " << std::strerror(error);
    return output;
  }
  if (caller.out == Stream::Slow || caller.err == Stream::Slow) {
    // A slow reader starts late: by then the program has met the full pipe with its first write,
    // unless the machine is slower still (the run then only proves less).
    usleep(200000);
  }
  drain(out, caller.out, err, caller.err, output);

  int status = 0;
  while (waitpid(child, &status, 0) == -1) {
    if (errno != EINTR) {
      ADD_FAILURE() << "waitpid: " << std::strerror(errno);
      return output;
    }
  }
  if (WIFSIGNALED(status)) {
    output.signal = WTERMSIG(status);
  } else {
    output.status = WEXITSTATUS(status);
  }
  return output;
}

void expectWellFormed(const ProcessOutput& output) {
  EXPECT_EQ(output.signal, 0) << "ended by a signal";
  EXPECT_TRUE(output.status == 0 || output.status == 1 || output.status == 64) << "status " << output.status;
  EXPECT_TRUE(output.out.empty() || output.err.empty()) << "text on both streams";
  if (output.status != 0) {
    EXPECT_EQ(output.out, "") << "a failure on standard output";
  }
  if (!output.out.empty()) {
    EXPECT_TRUE(output.out.ends_with("\n")) << "standard output lacks its final newline";
    EXPECT_FALSE(output.out.ends_with("\n\n\n")) << "standard output ends in blank lines";
  }
  if (!output.err.empty()) {
    EXPECT_TRUE(output.err.ends_with("\n") && !output.err.ends_with("\n\n"))
        << "standard error does not end in exactly one newline";
  }
}

} // namespace hostile_testing
