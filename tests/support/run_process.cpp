// Running a program in a test and collecting its status and output.
#include "tests/support/run_process.hpp"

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
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

extern char** environ;

namespace testing_support {
namespace {

class Pipe {
public:
  Pipe() {
    if (pipe(ends_.data()) != 0) {
      ends_ = {-1, -1};
      return;
    }
    // Only the child's copies (made by dup2) survive exec; these must not leak into it.
    for (int fd : ends_)
      fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  ~Pipe() {
    closeRead();
    closeWrite();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  bool ok() const { return ends_[0] >= 0; }
  int readEnd() const { return ends_[0]; }
  int writeEnd() const { return ends_[1]; }
  void closeRead() { closeEnd(0); }
  void closeWrite() { closeEnd(1); }
  // Bytes put into the pipe before the program started, which the reader drops.
  std::size_t filler = 0;

private:
  void closeEnd(int which) {
    if (ends_[which] >= 0) close(ends_[which]);
    ends_[which] = -1;
  }
  std::array<int, 2> ends_{-1, -1};
};

std::vector<std::string> childEnvironment(const RunOptions& options) {
  std::map<std::string, std::string> variables;
  if (!options.clearEnvironment) {
    for (char** entry = environ; *entry != nullptr; ++entry) {
      std::string text(*entry);
      std::size_t equals = text.find('=');
      if (equals == std::string::npos) continue;
      variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
  }
  for (const auto& [name, value] : options.environment) {
    if (value) {
      variables[name] = *value;
    } else {
      variables.erase(name);
    }
  }
  std::vector<std::string> result;
  for (const auto& [name, value] : variables)
    result.push_back(name + "=" + value);
  return result;
}

std::vector<char*> nullTerminated(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& word : words)
    pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

// A new empty file under the system's temporary folder, removed with the object.
class ScratchFile {
public:
  ScratchFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "helper-output-XXXXXX").string();
    int descriptor = mkstemp(pattern.data());
    if (descriptor < 0) {
      ADD_FAILURE() << "mkstemp: " << std::strerror(errno);
      return;
    }
    close(descriptor);
    path_ = pattern;
  }
  ~ScratchFile() {
    if (!path_.empty()) unlink(path_.c_str());
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::string& path() const { return path_; }
  std::string contents() const {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

private:
  std::string path_;
};

// Connects descriptor `target` of the child as `mode` asks; `pipe` carries the pipe modes and
// `file` the file mode.
void connectOutput(posix_spawn_file_actions_t& actions, Stream mode, int target, Pipe& pipe,
                   const std::optional<ScratchFile>& file) {
  if (mode == Stream::File) {
    posix_spawn_file_actions_addopen(&actions, target, file->path().c_str(), O_WRONLY | O_TRUNC, 0);
    return;
  }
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
    fcntl(pipe.writeEnd(), F_SETFL, fcntl(pipe.writeEnd(), F_GETFL) | O_NONBLOCK);
#ifdef F_SETPIPE_SZ
    fcntl(pipe.writeEnd(), F_SETPIPE_SZ, 4096);
#endif
    // The pipe starts full, so that even the program's first write finds no room.
    const char filler[512] = {};
    ssize_t count = 0;
    while ((count = write(pipe.writeEnd(), filler, sizeof filler)) > 0)
      pipe.filler += static_cast<std::size_t>(count);
  }
  posix_spawn_file_actions_adddup2(&actions, pipe.writeEnd(), target);
}

// The moment the test stops waiting for a child and kills it with SIGKILL; none for a zero limit.
class Deadline {
public:
  Deadline(pid_t child, std::chrono::milliseconds limit) : child_(child) {
    if (limit.count() > 0) at_ = Clock::now() + limit;
  }
  // Whether the child may still be killed: there is a limit and it has not been reached yet.
  bool pending() const { return at_.has_value(); }
  // The milliseconds left, for `poll`: -1 when there is no limit or it was reached. Kills the
  // child and sets `overran` when it is reached.
  int millisecondsLeft(ProcessOutput& output) {
    if (!at_) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*at_ - Clock::now()).count();
    if (left > 0) return static_cast<int>(std::min<long long>(left, 60000));
    kill(child_, SIGKILL);
    output.overran = true;
    at_.reset();
    return -1;
  }

private:
  using Clock = std::chrono::steady_clock;
  pid_t child_;
  std::optional<Clock::time_point> at_;
};

// Feeds standard input and drains the outputs together, so that no pipe fills up while another
// is waited on. A one-byte reader goes away after its first byte. A child killed at the deadline
// is still drained to the end.
void exchange(Pipe& input, const std::string& text, Pipe& out, Pipe& err, const RunOptions& options,
              Deadline& deadline, ProcessOutput& output) {
  std::size_t written = 0;
  if (text.empty()) input.closeWrite();
  while (out.readEnd() >= 0 || err.readEnd() >= 0) {
    std::vector<pollfd> watched;
    if (input.writeEnd() >= 0) watched.push_back({input.writeEnd(), POLLOUT, 0});
    if (out.readEnd() >= 0) watched.push_back({out.readEnd(), POLLIN, 0});
    if (err.readEnd() >= 0) watched.push_back({err.readEnd(), POLLIN, 0});
    if (poll(watched.data(), watched.size(), deadline.millisecondsLeft(output)) < 0) {
      if (errno == EINTR) continue;
      ADD_FAILURE() << "poll: " << std::strerror(errno);
      return;
    }
    for (const pollfd& entry : watched) {
      if (entry.revents == 0) continue;
      if (entry.fd == input.writeEnd()) {
        ssize_t count = write(entry.fd, text.data() + written, text.size() - written);
        if (count > 0) written += static_cast<std::size_t>(count);
        if ((count < 0 && errno != EINTR && errno != EAGAIN) || written == text.size()) input.closeWrite();
        continue;
      }
      const bool isOut = entry.fd == out.readEnd();
      Pipe& source = isOut ? out : err;
      const Stream mode = isOut ? options.out : options.err;
      std::string& sink = isOut ? output.out : output.err;
      char buffer[65536];
      std::size_t wanted = sizeof buffer;
      if (mode == Stream::OneByte) wanted = 1;
      if (mode == Stream::Slow) {
        // Lets the pipe fill up before every small read.
        usleep(1000);
        wanted = 1024;
      }
      ssize_t count = read(entry.fd, buffer, wanted);
      if (count > 0 && (mode == Stream::Collected || mode == Stream::Slow)) {
        std::size_t dropped = std::min(source.filler, static_cast<std::size_t>(count));
        source.filler -= dropped;
        sink.append(buffer + dropped, static_cast<std::size_t>(count) - dropped);
      }
      if (count == 0 || (count < 0 && errno != EINTR) || mode == Stream::OneByte) source.closeRead();
    }
  }
  input.closeWrite();
}

} // namespace

ProcessOutput runProcess(const std::string& path, const std::vector<std::string>& arguments,
                         const RunOptions& options) {
  ProcessOutput output;
  Pipe input;
  Pipe out;
  Pipe err;
  if (!input.ok() || !out.ok() || !err.ok()) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return output;
  }

  std::vector<std::string> words;
  std::string program = path;
  const std::pair<char, long> limits[] = {
      {'v', options.addressSpaceKiB}, {'f', options.fileSizeBlocks}, {'n', options.openFiles}};
  const bool limited = std::any_of(std::begin(limits), std::end(limits), [](auto l) { return l.second > 0; });
  if (!options.ignoredSignals.empty() || limited) {
    // A signal ignored at exec stays ignored in the new program, and limits stay too; the shell
    // sets them up and replaces itself with the program.
    std::string setup;
    if (!options.ignoredSignals.empty()) {
      setup += "trap ''";
      for (const std::string& name : options.ignoredSignals)
        setup += " " + name;
      setup += "; ";
    }
    for (auto [option, limit] : limits)
      if (limit > 0) setup += std::string("ulimit -") + option + " " + std::to_string(limit) + "; ";
    program = "/bin/sh";
    words = {"sh", "-c", setup + "exec \"$0\" \"$@\"", path};
  } else {
    words = {path};
  }
  words.insert(words.end(), arguments.begin(), arguments.end());

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (options.input) {
    posix_spawn_file_actions_adddup2(&actions, input.readEnd(), STDIN_FILENO);
  } else if (options.inputClosed) {
    posix_spawn_file_actions_addclose(&actions, STDIN_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  std::optional<ScratchFile> outFile;
  std::optional<ScratchFile> errFile;
  if (options.out == Stream::File) outFile.emplace();
  if (options.err == Stream::File) errFile.emplace();
  connectOutput(actions, options.out, STDOUT_FILENO, out, outFile);
  connectOutput(actions, options.err, STDERR_FILENO, err, errFile);
  auto unread = [](Stream mode) {
    return mode == Stream::NoReader || mode == Stream::Closed || mode == Stream::Full || mode == Stream::File;
  };
  if (unread(options.out)) out.closeRead();
  if (unread(options.err)) err.closeRead();
  for (int descriptor : options.openDescriptors)
    posix_spawn_file_actions_addopen(&actions, descriptor, "/dev/null", O_RDONLY, 0);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigfillset(&defaults);
  sigdelset(&defaults, SIGKILL);
  sigdelset(&defaults, SIGSTOP);
  sigset_t blocked;
  sigemptyset(&blocked);
  for (int signal : options.blockedSignals)
    sigaddset(&blocked, signal);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &blocked);
  posix_spawnattr_setflags(&attributes, static_cast<short>(POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK));

  std::vector<std::string> variables = childEnvironment(options);
  std::vector<char*> argv = nullTerminated(words);
  std::vector<char*> envp = nullTerminated(variables);

  pid_t child = 0;
  int error = posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  input.closeRead();
  out.closeWrite();
  err.closeWrite();
  if (error != 0) {
    ADD_FAILURE() << "could not start " << path << ": " << std::strerror(error);
    return output;
  }

  if (options.out == Stream::Slow || options.err == Stream::Slow) {
    // A slow reader starts late: by then the program has met the full pipe with its first write,
    // unless the machine is slower still (the run then only proves less).
    usleep(200000);
  }
  // Partial writes let the loop go back to draining output while the child is not reading.
  if (input.writeEnd() >= 0) fcntl(input.writeEnd(), F_SETFL, fcntl(input.writeEnd(), F_GETFL) | O_NONBLOCK);
  // A child that stops reading its input must not kill the test with SIGPIPE.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction previous {};
  sigaction(SIGPIPE, &ignore, &previous);
  Deadline deadline(child, options.waitLimit);
  exchange(input, options.input.value_or(""), out, err, options, deadline, output);
  sigaction(SIGPIPE, &previous, nullptr);

  int status = 0;
  while (true) {
    deadline.millisecondsLeft(output);
    const pid_t ended = waitpid(child, &status, deadline.pending() ? WNOHANG : 0);
    if (ended == child) break;
    if (ended == 0) {
      usleep(1000);
    } else if (errno != EINTR) {
      ADD_FAILURE() << "waitpid: " << std::strerror(errno);
      return output;
    }
  }
  if (WIFSIGNALED(status)) {
    output.signal = WTERMSIG(status);
  } else {
    output.status = WEXITSTATUS(status);
  }
  if (outFile) output.out = outFile->contents();
  if (errFile) output.err = errFile->contents();
  return output;
}

ProcessOutput runHelper(const std::vector<std::string>& arguments, const RunOptions& options) {
  return runProcess(HELPER_BINARY_PATH, arguments, options);
}

ProcessOutput runHelperWithTool(const std::string& toolPath, const std::vector<std::string>& arguments,
                                const RunOptions& options) {
  std::vector<std::string> words = {toolPath};
  words.insert(words.end(), arguments.begin(), arguments.end());
  return runProcess(HELPER_WITH_TOOL_PATH, words, options);
}

} // namespace testing_support
