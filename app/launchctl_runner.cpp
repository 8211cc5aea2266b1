// Running the launchd control tool and turning how it ended into the run's error.
#include "app/launchctl_runner.hpp"

#include <span>
#include <string>

namespace app {
namespace {

// Nothing of the helper's own environment reaches the tool.
constexpr std::string_view kEnvironment[] = {"PATH=/usr/bin"};

} // namespace

std::optional<cairn::Outcome> LaunchctlRunner::run(std::initializer_list<std::string_view> arguments) const {
  ProcessEnd end = processes_.run(
      toolPath_, std::span<const std::string_view>(arguments.begin(), arguments.size()), kEnvironment);
  if (end.succeeded()) return std::nullopt;
  if (end.kind == ProcessEnd::Kind::NotLaunched) return cairn::report::systemFailure(end.value);
  return cairn::report::commandFailure(std::string(kRestartFailedMessage));
}

} // namespace app
