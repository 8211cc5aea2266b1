// Running the launchd control tool and turning how it ended into the run's error.
#include "app/launchctl_runner.hpp"

namespace app {

std::optional<cli::Outcome> LaunchctlRunner::run(const std::vector<std::string>& arguments) const {
  // Nothing of the helper's own environment reaches the tool.
  static const std::vector<std::string> kEnvironment = {"PATH=/usr/bin"};
  ProcessEnd end = processes_.run(toolPath_, arguments, kEnvironment);
  if (end.succeeded()) return std::nullopt;
  if (end.kind == ProcessEnd::Kind::NotLaunched) return cli::SystemError{end.value};
  return cli::CommandError{std::string(kRestartFailedMessage)};
}

} // namespace app
