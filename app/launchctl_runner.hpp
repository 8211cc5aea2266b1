// Running the launchd control tool and turning how it ended into the run's error.
#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>

#include "app/process_runner.hpp"
#include "cairn/outcome.hpp"

namespace app {

// The message of a tool run that ended with a non-zero status.
inline constexpr std::string_view kRestartFailedMessage =
    "Failed to restart. Please make sure the launch agent is already loaded.";

// Runs one tool (the launchd control tool, "/bin/launchctl" in the product) with an environment
// of exactly `PATH=/usr/bin`. The text of `toolPath` outlives the runner (the build's constant
// in the product).
class LaunchctlRunner {
public:
  LaunchctlRunner(ProcessRunner& processes, std::string_view toolPath)
      : processes_(processes), toolPath_(toolPath) {}

  // Runs the tool with `arguments`: nothing when it exits with status 0; a `CommandError` with
  // the restart-failed message for any other end (a non-zero status, a signal); a `SystemError`
  // with the errno when it could not be started.
  std::optional<cairn::Outcome> run(std::initializer_list<std::string_view> arguments) const;

private:
  ProcessRunner& processes_;
  std::string_view toolPath_;
};

} // namespace app
