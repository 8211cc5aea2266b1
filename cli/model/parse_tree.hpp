// The parse tree: the root with its children, recursively, every node knowing its parent,
// and the built-in `help` command appended as the root's last child.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/model/command.hpp"

namespace cli {

// The built-in `help` command: "helper help reload-launch-agent" shows that command's help.
// It is a child of the root in the parse tree only, never one of the root's `subcommands`.
extern const CommandSpec kHelpSubcommand;

// A defect of the tree's own definition, found when the parse tree is built.
struct DefinitionError {
  std::string message; // unwrapped, e.g. `The command "M.X" can't have itself as its own subcommand.`
};

class ParseTree {
public:
  // Builds the tree below `root`; fails on a child that is its own parent or that has an alias
  // equal to its own command name.
  static std::variant<ParseTree, DefinitionError> build(const CommandSpec& root);

  const CommandSpec& root() const { return *nodes_.front().command; }
  // The children of the last command of `path` in the parse tree, in order (for the root:
  // its declared children, then `help`).
  std::vector<const CommandSpec*> children(const CommandPath& path) const;
  // The path from the root to `command`, found by searching the tree from the root.
  std::optional<CommandPath> pathTo(const CommandSpec& command) const;
  CommandPath rootPath() const { return {&root()}; }

private:
  struct Node {
    const CommandSpec* command;
    std::size_t parent; // index of the parent node; the root's is its own
    std::vector<std::size_t> children;
  };
  explicit ParseTree(std::vector<Node> nodes) : nodes_(std::move(nodes)) {}
  std::optional<std::size_t> nodeOf(const CommandPath& path) const;

  std::vector<Node> nodes_;
};

// The child of `parent` named `word` (its command name or one of its aliases), among `children`.
const CommandSpec* childNamed(const std::vector<const CommandSpec*>& children, std::string_view word);

} // namespace cli
