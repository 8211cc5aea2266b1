// What the micro-benchmarks start from: the helper's resolved tree, an environment that pins the
// width to 80 columns, the common command lines, and the outcome a command line ends in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cairn/environment.hpp"
#include "cairn/outcome.hpp"
#include "cairn/parse_result.hpp"
#include "cli/exit/exit.hpp"
#include "cli/model/tree.hpp"

namespace bench {

// The helper's resolved tree, built once.
const cairn::CommandTree& helperTree();

// No variable is set and there is no terminal, so help is rendered at 80 columns and no shell is
// detected.
const cairn::Environment& pinnedEnvironment();

struct CommandLine {
  std::string_view name;
  std::vector<std::string> args; // without the program path
};

// The command lines a user or a completion script typically gives, valid and invalid.
const std::vector<CommandLine>& commonCommandLines();

// The command lines whose outcome is an error on standard error, one per failure text.
const std::vector<CommandLine>& errorCommandLines();

// The helper's run, except that a reload aborts: no benchmark starts a process.
std::optional<cairn::Outcome> runWithoutReload(const cairn::CommandInstance& instance,
                                               const cairn::Environment& environment);

// The outcome that `args` end in when parsed and, for a help request, run: what the exit routine
// gets. Aborts for a command line that would reload an agent.
cairn::Outcome outcomeOf(const std::vector<std::string>& args);

// What the process ends with for `args`, by the entry point's whole road in this process.
cairn::RenderedOutcome respondTo(const std::vector<std::string>& args);

} // namespace bench
