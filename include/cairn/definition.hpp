// The checks of a tree's own definition: a child that is its own ancestor, or a child with an alias
// equal to its own command name, would make the tree endless or a name ambiguous. A tree of
// constant declarations can be checked when it compiles, too: see cairn/tree_check.hpp.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cairn/command.hpp"

namespace cairn {

// A defect of the tree's own definition, found when the tree is built.
struct DefinitionError {
  std::string message; // unwrapped, e.g. `The command "M.X" can't have itself as its own subcommand.`
  friend bool operator==(const DefinitionError&, const DefinitionError&) = default;
};

// The first defect of the tree below `root`, in breadth-first order: a child that is its own
// ancestor, or a child with an alias equal to its own command name. Reads every declaration and
// allocates nothing unless it finds one.
std::optional<DefinitionError> definitionError(const CommandSpec& root);
// Every defect of the tree below `root`, in the order that `definitionError` meets them, so the first
// is the one that it reports: for the tests of a program's tree. Nothing below a child that is its
// own ancestor is walked, so a cycle is reported once at every place where it closes; the commands
// below a child whose alias is its own name are walked.
std::vector<DefinitionError> definitionErrors(const CommandSpec& root);

} // namespace cairn
