// Entry: the process arguments to a parse, a run, and the exit routine.
#include <cerrno>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/command_tree.hpp"
#include "app/run.hpp"
#include "cli/completion/callback.hpp"
#include "cli/exit/exit.hpp"
#include "cli/parse/parser.hpp"

namespace {

[[noreturn]] void respond(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  auto built = cli::ParseTree::build(app::kHelper);
  if (const auto* error = std::get_if<cli::DefinitionError>(&built)) cli::exitWithDefinitionError(*error);
  const cli::ParseTree& tree = std::get<cli::ParseTree>(built);

  cli::Environment environment = cli::Environment::process();
  cli::ParseResult parsed = cli::parse(args, tree, [&](std::span<const std::string> words) {
    return cli::answerCompletionCallback(words, tree, environment);
  });
  if (auto* outcome = std::get_if<cli::ParseOutcome>(&parsed))
    cli::exitWithOutcome(std::move(*outcome), tree);
  cli::exitWithOutcome(app::run(std::get<cli::CommandInstance>(parsed)), tree);
}

} // namespace

int main(int argc, char** argv) {
  // Nothing on a normal path throws; memory running out must still end in a status and a message
  // rather than an abort.
  try {
    respond(argc, argv);
  } catch (const std::bad_alloc&) {
    cli::exitAfterEscapedException(app::kHelper.errorLabel, std::strerror(ENOMEM));
  } catch (const std::exception& error) {
    cli::exitAfterEscapedException(app::kHelper.errorLabel, error.what());
  } catch (...) {
    cli::exitAfterEscapedException(app::kHelper.errorLabel, "Unknown error");
  }
}
