// The runs of the helper's commands.
#include "app/run.hpp"

#include "app/command_tree.hpp"
#include "app/posix_process_runner.hpp"
#include "app/reload_launch_agent.hpp"
#include "cli/model/environment.hpp"

namespace app {

std::optional<cli::Outcome> run(const cli::CommandInstance& instance) {
  if (instance.helpRequest) {
    return cli::ParseOutcome{cli::ParseError::helpRequested(instance.helpRequest->level),
                             instance.helpRequest->path};
  }
  const cli::CommandSpec* selected = instance.path.empty() ? nullptr : instance.path.back();
  if (selected == &kHelper) return cli::EarlyExit::helpRequest(&kHelper);
  if (selected == &kReloadLaunchAgent) {
    const std::string* identifier = instance.values.text("serviceIdentifier");
    if (identifier == nullptr)
      return cli::ParseOutcome{cli::ParseError::noValue("serviceIdentifier"), instance.path};
    PosixProcessRunner processes;
    return reloadLaunchAgent(*identifier, processes, cli::Environment::process());
  }
  return cli::ParseOutcome{cli::ParseError::invalidState(), instance.path};
}

} // namespace app
