// A fixture tree shaped like the helper's (a root "helper" with one subcommand that takes one
// required option), and the in-process road from an argument vector to status and output.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/exit/exit.hpp"
#include "cli/model/command.hpp"
#include "cli/model/environment.hpp"
#include "cli/model/parse_tree.hpp"
#include "cli/model/values.hpp"
#include "cli/parse/parser.hpp"
#include "tests/support/fake_environment.hpp"

namespace exit_fixture {

// The usage blocks and help line that the helper-shaped tree's failures end with.
inline const std::string kRootUsage = "Usage: helper <subcommand>\n"
                                      "  See 'helper --help' for more information.\n";
inline const std::string kReloadUsage = "Usage: helper reload-launch-agent --service-identifier <service-identifier>\n"
                                        "  See 'helper reload-launch-agent --help' for more information.\n";
inline const std::string kReloadHelpLine =
    "Help:  --service-identifier <service-identifier>  The service identifier of the service.\n";


inline std::optional<std::string> rejectSlash(const cli::ValueTable& values) {
  const std::string* identifier = values.text("serviceIdentifier");
  if (identifier == nullptr || identifier->find('/') == std::string::npos) return std::nullopt;
  return "The service identifier '" + *identifier + "' must not contain '/'.";
}

inline constexpr cli::ArgumentSpec kReloadArguments[] = {
    {.key = "serviceIdentifier",
     .kind = cli::ArgumentKind::Option,
     .abstract = "The service identifier of the service."},
};

inline constexpr cli::CommandSpec kReload = {
    .typeName = "ReloadLaunchAgent",
    .moduleName = "Helper",
    .abstract = "Reload the launch agent",
    .arguments = kReloadArguments,
    .validate = rejectSlash,
};

inline constexpr const cli::CommandSpec* kHelperChildren[] = {&kReload};

inline constexpr cli::CommandSpec kHelper = {
    .typeName = "Helper",
    .moduleName = "Helper",
    .commandName = "helper",
    .abstract = "Helper CLI for Corvallo",
    .subcommands = kHelperChildren,
};

inline const cli::ParseTree& helperTree() {
  static const cli::ParseTree tree = std::get<cli::ParseTree>(cli::ParseTree::build(kHelper));
  return tree;
}


// What a run of the fixture raises: the help it was asked for, the root's own help, or nothing
// (a reload that succeeded).
inline std::optional<cli::Outcome> runFixture(const cli::CommandInstance& instance) {
  if (instance.helpRequest)
    return cli::ParseOutcome{cli::ParseError::helpRequested(instance.helpRequest->level), instance.helpRequest->path};
  if (instance.path.back() == &kHelper) return cli::EarlyExit::helpRequest(&kHelper);
  return std::nullopt;
}

struct Finished {
  int status = 0;
  std::string out{};
  std::string err{};
};

// The status and the two streams that the exit routine would produce for `outcome`.
inline Finished finish(const std::optional<cli::Outcome>& outcome, const cli::ParseTree& tree,
                       const cli::Environment& environment) {
  if (!outcome) return {};
  cli::ExitMessage message = cli::makeExitMessage(*outcome, tree, environment);
  std::string text = cli::renderExitMessage(message);
  if (!text.empty()) text += '\n';
  Finished result{message.exitStatus(), {}, {}};
  (message.toStandardOutput() ? result.out : result.err) = text;
  return result;
}

// `args` parsed against the fixture tree, run, and finished.
inline Finished runCommandLine(const std::vector<std::string>& args, const cli::Environment& environment) {
  const cli::ParseTree& tree = helperTree();
  cli::ParseResult parsed = cli::parse(args, tree);
  if (const auto* outcome = std::get_if<cli::ParseOutcome>(&parsed)) return finish(*outcome, tree, environment);
  return finish(runFixture(std::get<cli::CommandInstance>(parsed)), tree, environment);
}

} // namespace exit_fixture
