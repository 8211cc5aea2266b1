// The product's process runner: posix_spawn and waitpid.
#include "app/posix_process_runner.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <vector>

// glibc 2.34 and later have a file action that closes every descriptor from a number on.
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
#define HELPER_SPAWN_HAS_CLOSEFROM 1
#else
#define HELPER_SPAWN_HAS_CLOSEFROM 0
#endif

namespace app {
namespace {

// The child's words as posix_spawn takes them, in one block of memory: first the pointers (the
// program path and the arguments, then the environment, each list ended by a null pointer), then
// the words that they point to, each ended by a NUL byte.
class SpawnWords {
public:
  SpawnWords(std::string_view path, std::span<const std::string_view> arguments,
             std::span<const std::string_view> environment) {
    const std::size_t pointers = arguments.size() + environment.size() + 3;
    std::size_t bytes = path.size() + 1;
    for (std::string_view word : arguments)
      bytes += word.size() + 1;
    for (std::string_view word : environment)
      bytes += word.size() + 1;
    // The words fill the room of whole pointers after the pointers, so that the block is one array.
    block_.resize(pointers + (bytes + sizeof(char*) - 1) / sizeof(char*));
    nextByte_ = reinterpret_cast<char*>(block_.data() + pointers);
    add(path);
    for (std::string_view word : arguments)
      add(word);
    block_[pointerCount_++] = nullptr;
    environmentStart_ = pointerCount_;
    for (std::string_view word : environment)
      add(word);
    block_[pointerCount_++] = nullptr;
  }
  // The pointers point into the object's own block.
  SpawnWords(const SpawnWords&) = delete;
  SpawnWords& operator=(const SpawnWords&) = delete;

  const char* path() const { return block_.front(); }
  char* const* argv() const { return block_.data(); }
  char* const* envp() const { return block_.data() + environmentStart_; }

private:
  void add(std::string_view word) {
    block_[pointerCount_++] = nextByte_;
    nextByte_ = std::copy(word.begin(), word.end(), nextByte_);
    *nextByte_++ = '\0';
  }

  std::vector<char*> block_;
  std::size_t pointerCount_ = 0;
  std::size_t environmentStart_ = 0;
  char* nextByte_ = nullptr; // where the next word goes
};

// Marks `descriptor`, when it is open, to be closed as the child starts its program: for a
// descriptor that no file action may name, since it is at or above the limit on open descriptors.
// Gives 0 or the error number of a failed mark.
int markCloseOnExec(int descriptor) {
  int flags = fcntl(descriptor, F_GETFD);
  if (flags == -1 || (flags & FD_CLOEXEC) != 0) return 0;
  return fcntl(descriptor, F_SETFD, flags | FD_CLOEXEC) == -1 ? errno : 0;
}

#if !defined(__APPLE__) && HELPER_SPAWN_HAS_CLOSEFROM
// `markCloseOnExec` of every descriptor from `first` on. The look ends at the most descriptors a
// process is commonly allowed (65,536).
int markCloseOnExecFrom(int first) {
  constexpr int kMostLooked = 65536;
  for (int descriptor = first; descriptor < kMostLooked; ++descriptor)
    if (int error = markCloseOnExec(descriptor); error != 0) return error;
  return 0;
}
#endif

// The child gets descriptors 0, 1 and 2 only: whatever else the helper's caller left open (a log
// file, the end of a pipe) is no business of launchctl's and must not be held open by it.
int addCloseOfOtherDescriptors(posix_spawn_file_actions_t& actions) {
#if defined(__APPLE__)
  // With POSIX_SPAWN_CLOEXEC_DEFAULT (see setCloseOfUnnamedDescriptors) every descriptor is closed that
  // no file action names: standard input and error are named to be inherited as they are,
  // standard output is the /dev/null opened by its own action. A closed one stays closed.
  for (int descriptor : {STDIN_FILENO, STDERR_FILENO}) {
    if (fcntl(descriptor, F_GETFD) == -1) continue;
    if (int error = posix_spawn_file_actions_addinherit_np(&actions, descriptor); error != 0) return error;
  }
  return 0;
#elif HELPER_SPAWN_HAS_CLOSEFROM
  int error = posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  // The action is refused for a first descriptor at or above the limit on open descriptors (a
  // limit of 3 or less), though descriptors opened before the limit was lowered may still be
  // open: those are marked instead, and close as the child starts its program.
  if (error == EBADF && sysconf(_SC_OPEN_MAX) <= STDERR_FILENO + 1)
    return markCloseOnExecFrom(STDERR_FILENO + 1);
  return error;
#else
  // No file action closes a range here: each descriptor open now gets its own. The helper runs
  // one thread, so none opens between this look and the spawn. The look ends at the limit on
  // open descriptors (at most 65,536); one above it exists only when the limit was lowered
  // after it was opened.
  constexpr long kMostLooked = 65536;
  long limit = sysconf(_SC_OPEN_MAX);
  if (limit < 0 || limit > kMostLooked) limit = kMostLooked;
  for (int descriptor = STDERR_FILENO + 1; descriptor < limit; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) == -1) continue;
    if (int error = posix_spawn_file_actions_addclose(&actions, descriptor); error != 0) return error;
  }
  return 0;
#endif
}

// On macOS, the child closes every descriptor that no file action names.
int setCloseOfUnnamedDescriptors([[maybe_unused]] posix_spawnattr_t& attributes) {
#if defined(__APPLE__)
  short flags = 0;
  if (int error = posix_spawnattr_getflags(&attributes, &flags); error != 0) return error;
  return posix_spawnattr_setflags(&attributes, static_cast<short>(flags | POSIX_SPAWN_CLOEXEC_DEFAULT));
#else
  return 0;
#endif
}

class FileActions {
public:
  FileActions() { status_ = posix_spawn_file_actions_init(&actions_); }
  ~FileActions() {
    if (status_ == 0) posix_spawn_file_actions_destroy(&actions_);
  }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;

  // The child's standard output goes to /dev/null: what launchctl prints there is never shown,
  // and no pipe can fill up or be kept open by a grandchild.
  int discardStandardOutput() {
    if (status_ != 0) return status_;
    // Under a limit of a single open descriptor no file action may name descriptor 1: the child
    // starts without a standard output instead.
    if (sysconf(_SC_OPEN_MAX) <= STDOUT_FILENO) return markCloseOnExec(STDOUT_FILENO);
    return posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  // The child gets descriptors 0, 1 and 2 only (see addCloseOfOtherDescriptors).
  int closeOtherDescriptors() {
    if (status_ != 0) return status_;
    return addCloseOfOtherDescriptors(actions_);
  }
  const posix_spawn_file_actions_t* get() const { return &actions_; }

private:
  posix_spawn_file_actions_t actions_; // set up by posix_spawn_file_actions_init
  int status_ = 0;
};

class SpawnAttributes {
public:
  SpawnAttributes() { status_ = posix_spawnattr_init(&attributes_); }
  ~SpawnAttributes() {
    if (status_ == 0) posix_spawnattr_destroy(&attributes_);
  }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;

  // A caller that ignores SIGPIPE or blocks signals must not pass that on: the tool would
  // otherwise behave differently depending on who started the helper.
  int resetSignals() {
    if (status_ != 0) return status_;
    sigset_t defaults;
    sigfillset(&defaults);
    sigdelset(&defaults, SIGKILL);
    sigdelset(&defaults, SIGSTOP);
    sigset_t noneBlocked;
    sigemptyset(&noneBlocked);
    if (int error = posix_spawnattr_setsigdefault(&attributes_, &defaults); error != 0) return error;
    if (int error = posix_spawnattr_setsigmask(&attributes_, &noneBlocked); error != 0) return error;
    return posix_spawnattr_setflags(&attributes_,
                                    static_cast<short>(POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK));
  }
  // Where the system offers it, the child closes every descriptor that no file action names.
  int closeUnnamedDescriptors() {
    if (status_ != 0) return status_;
    return setCloseOfUnnamedDescriptors(attributes_);
  }
  const posix_spawnattr_t* get() const { return &attributes_; }

private:
  posix_spawnattr_t attributes_; // set up by posix_spawnattr_init
  int status_ = 0;
};

// With SIGCHLD ignored (or SA_NOCLDWAIT), an inherited setting, the system reaps children by
// itself and waitpid loses their status; the default action is restored for the wait.
class ChildStatusKept {
public:
  ChildStatusKept() {
    if (sigaction(SIGCHLD, nullptr, &previous_) != 0) return;
    bool ignored = (previous_.sa_flags & SA_SIGINFO) == 0 && previous_.sa_handler == SIG_IGN;
    if (!ignored && (previous_.sa_flags & SA_NOCLDWAIT) == 0) return;
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    changed_ = sigaction(SIGCHLD, &standard, nullptr) == 0;
  }
  ~ChildStatusKept() {
    if (changed_) sigaction(SIGCHLD, &previous_, nullptr);
  }
  ChildStatusKept(const ChildStatusKept&) = delete;
  ChildStatusKept& operator=(const ChildStatusKept&) = delete;

private:
  struct sigaction previous_; // filled in by the first sigaction, and read only when it succeeded
  bool changed_ = false;
};

} // namespace

ProcessEnd PosixProcessRunner::run(std::string_view path, std::span<const std::string_view> arguments,
                                   std::span<const std::string_view> environment) {
  const SpawnWords words(path, arguments, environment);

  FileActions actions;
  if (int error = actions.discardStandardOutput(); error != 0) return ProcessEnd::notLaunched(error);
  if (int error = actions.closeOtherDescriptors(); error != 0) return ProcessEnd::notLaunched(error);
  SpawnAttributes attributes;
  if (int error = attributes.resetSignals(); error != 0) return ProcessEnd::notLaunched(error);
  if (int error = attributes.closeUnnamedDescriptors(); error != 0) return ProcessEnd::notLaunched(error);

  ChildStatusKept keepStatus;
  pid_t child = 0;
  if (int error =
          posix_spawn(&child, words.path(), actions.get(), attributes.get(), words.argv(), words.envp());
      error != 0) {
    return ProcessEnd::notLaunched(error);
  }

  int status = 0;
  while (waitpid(child, &status, 0) == -1) {
    if (errno != EINTR) return ProcessEnd::waitFailed(errno);
  }
  if (WIFSIGNALED(status)) return ProcessEnd::signaled(WTERMSIG(status));
  return ProcessEnd::exited(WEXITSTATUS(status));
}

} // namespace app
