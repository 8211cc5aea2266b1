// Running an executable as a child process: the interface the launch-agent reload runs its tool
// through, so tests can stand in for the real processes.
#pragma once

#include <span>
#include <string_view>

namespace app {

// How a child process ended, or why it never started.
struct ProcessEnd {
  enum class Kind {
    Exited,      // `value` is the exit status
    Signaled,    // `value` is the signal that ended the child
    NotLaunched, // `value` is the errno of the failed launch; nothing was started
    WaitFailed,  // `value` is the errno of the failed wait; the child's status is unknown
  };
  Kind kind = Kind::Exited;
  int value = 0;

  static ProcessEnd exited(int status) { return {Kind::Exited, status}; }
  static ProcessEnd signaled(int signal) { return {Kind::Signaled, signal}; }
  static ProcessEnd notLaunched(int error) { return {Kind::NotLaunched, error}; }
  static ProcessEnd waitFailed(int error) { return {Kind::WaitFailed, error}; }
  // True only for a child that exited with status 0.
  bool succeeded() const { return kind == Kind::Exited && value == 0; }
  friend bool operator==(const ProcessEnd&, const ProcessEnd&) = default;
};

class ProcessRunner {
public:
  virtual ~ProcessRunner() = default;
  // Runs the executable at the absolute path `path` with the argument words `arguments` (not
  // counting the program name) and exactly the variables `environment` ("NAME=value" each),
  // waits for it to end and tells how it ended. Its standard output is discarded.
  virtual ProcessEnd run(std::string_view path, std::span<const std::string_view> arguments,
                         std::span<const std::string_view> environment) = 0;
};

} // namespace app
