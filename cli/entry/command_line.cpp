// The entry point: the resolved tree, the parse with its completion call-back, the run and the exit.
#include "cli/entry/command_line.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "cli/completion/callback.hpp"
#include "cli/exit/exit.hpp"
#include "cli/parse/parser.hpp"

namespace cairn {
namespace {

// The real process environment (getenv) and terminal (ioctl TIOCGWINSZ on standard output).
Environment processEnvironment() {
  return {
      [](std::string_view name) -> std::optional<std::string> {
        const char* value = std::getenv(std::string(name).c_str());
        if (value == nullptr) return std::nullopt;
        return std::string(value);
      },
      []() -> std::optional<long long> {
        struct winsize size {};
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return std::nullopt;
        return static_cast<long long>(size.ws_col);
      },
  };
}

[[noreturn]] void respondToProcess(int argc, char** argv, const CommandSpec& root, const RunFunction& run) {
  auto built = CommandTree::build(root);
  if (const auto* error = std::get_if<DefinitionError>(&built)) exitWithDefinitionError(*error);
  // Views: the arguments stay where the system put them.
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const CommandTree& tree = std::get<CommandTree>(built);
  exitWith(respond(args, tree, run, processEnvironment()), root.errorLabel);
}

} // namespace

RenderedOutcome respond(std::span<const std::string_view> args, const CommandTree& tree,
                        const RunFunction& run, const Environment& environment) {
  ParseResult parsed = parse(args, tree, [&](std::span<const std::string> words) {
    return answerCompletionCallback(words, tree, environment);
  });
  // Moved: a failure may carry a list as long as the command line.
  if (auto* outcome = std::get_if<ParseOutcome>(&parsed))
    return renderOutcome(std::move(*outcome), tree, environment);
  return renderOutcome(run(std::get<CommandInstance>(parsed), environment), tree, environment);
}

RenderedOutcome respond(std::span<const std::string> args, const CommandTree& tree, const RunFunction& run,
                        const Environment& environment) {
  const std::vector<std::string_view> views(args.begin(), args.end());
  return respond(std::span<const std::string_view>(views), tree, run, environment);
}

void runCommandLine(int argc, char** argv, const CommandSpec& root, const RunFunction& run) {
  // Nothing on a normal path throws; memory running out must still end in a status and a message
  // rather than an abort.
  try {
    respondToProcess(argc, argv, root, run);
  } catch (const std::bad_alloc&) {
    exitAfterEscapedException(root.errorLabel, std::strerror(ENOMEM));
  } catch (const std::exception& error) {
    exitAfterEscapedException(root.errorLabel, error.what());
  } catch (...) {
    exitAfterEscapedException(root.errorLabel, "Unknown error");
  }
}

} // namespace cairn
