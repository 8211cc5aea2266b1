// The entry point: the resolved tree, the parse with its completion call-back, the run of the selected
// command and the exit.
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

// The response to `args`: the parse, then `run` of the instance it selected (a `CommandInstance`
// that `run` may take over), rendered.
template <typename Run>
RenderedOutcome respondWith(std::span<const std::string_view> args, const CommandTree& tree, const Run& run,
                            const Environment& environment) {
  ParseResult parsed = parse(args, tree, [&](std::span<const std::string_view> words) {
    return answerCompletionCallback(words, tree, environment);
  });
  // Moved: a failure may carry a list as long as the command line.
  if (auto* outcome = std::get_if<ParseOutcome>(&parsed))
    return renderOutcome(std::move(*outcome), tree, environment);
  return renderOutcome(run(std::get<CommandInstance>(parsed)), tree, environment);
}

// The views of `args`, for the forms that take owned words.
std::vector<std::string_view> viewsOf(std::span<const std::string> args) {
  return {args.begin(), args.end()};
}

[[noreturn]] void respondToProcess(int argc, char** argv, const CommandSpec& root, ProgramContext context) {
  auto built = CommandTree::build(root);
  if (const auto* error = std::get_if<DefinitionError>(&built)) exitWithDefinitionError(*error);
  // Views: the arguments stay where the system put them.
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const CommandTree& tree = std::get<CommandTree>(built);
  exitWith(respond(args, tree, processEnvironment(), context), root.errorLabel);
}

} // namespace

std::optional<Outcome> runSelectedCommand(CommandInstance&& instance, const Environment& environment,
                                          ProgramContext context) {
  const CommandSpec& command = *instance.path.back()->declaration;
  // The help screen of the node in force, which the path names exactly (the declaration may sit
  // at several places of the tree).
  if (command.run == nullptr)
    return ParseOutcome{ParseError::helpRequested(Visibility::Default), std::move(instance.path)};
  return command.run(Invocation(instance, environment, context));
}

RenderedOutcome respond(std::span<const std::string_view> args, const CommandTree& tree,
                        const RunFunction& run, const Environment& environment) {
  return respondWith(
      args, tree, [&](const CommandInstance& instance) { return run(instance, environment); }, environment);
}

RenderedOutcome respond(std::span<const std::string> args, const CommandTree& tree, const RunFunction& run,
                        const Environment& environment) {
  return respond(viewsOf(args), tree, run, environment);
}

RenderedOutcome respond(std::span<const std::string_view> args, const CommandTree& tree,
                        const Environment& environment, ProgramContext context) {
  return respondWith(
      args, tree,
      [&](CommandInstance& instance) {
        return runSelectedCommand(std::move(instance), environment, context);
      },
      environment);
}

RenderedOutcome respond(std::span<const std::string> args, const CommandTree& tree,
                        const Environment& environment, ProgramContext context) {
  return respond(viewsOf(args), tree, environment, context);
}

RenderedOutcome respond(std::span<const std::string_view> args, const CommandSpec& root,
                        const Environment& environment, ProgramContext context) {
  auto built = CommandTree::build(root);
  if (const auto* error = std::get_if<DefinitionError>(&built)) return renderDefinitionError(*error);
  return respond(args, std::get<CommandTree>(built), environment, context);
}

RenderedOutcome respond(std::span<const std::string> args, const CommandSpec& root,
                        const Environment& environment, ProgramContext context) {
  return respond(viewsOf(args), root, environment, context);
}

void runCommandLine(int argc, char** argv, const CommandSpec& root, ProgramContext context) {
  // Nothing on a normal path throws; memory running out must still end in a status and a message
  // rather than an abort.
  try {
    respondToProcess(argc, argv, root, context);
  } catch (const std::bad_alloc&) {
    exitAfterEscapedException(root.errorLabel, std::strerror(ENOMEM));
  } catch (const std::exception& error) {
    exitAfterEscapedException(root.errorLabel, error.what());
  } catch (...) {
    exitAfterEscapedException(root.errorLabel, "Unknown error");
  }
}

void runCommandLine(int argc, char** argv, const CommandSpec& root) {
  runCommandLine(argc, argv, root, ProgramContext());
}

} // namespace cairn
