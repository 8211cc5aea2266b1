/*
 * Flattens a command's declared subcommands into one vector of nodes linked by index, rejecting
 * definitions that would recurse or that repeat a command's name as its alias. Building must
 * succeed before any lookup, since the constructor is private. Lookups then walk down the child
 * indices or climb the parent indices, and they identify commands by the address of their
 * declaration, not by name.
 */
#include "cli/model/parse_tree.hpp"

#include <algorithm>

#include "cli/model/naming.hpp"

namespace cli {
namespace {

constexpr NameRequest kHelpCaptureNames[] = {NameRequest::shortName(), NameRequest::longName(),
                                             NameRequest::customLong("help", true)};

constexpr ArgumentSpec kHelpSubcommandArguments[] = {
    {.key = "subcommands", .kind = ArgumentKind::Positional, .isOptional = true, .isRepeating = true},
    // Lets "help -h" and "help --help" through without effect.
    {.key = "help",
     .kind = ArgumentKind::Flag,
     .nameSpec = kHelpCaptureNames,
     .visibility = Visibility::Private,
     .isOptional = true},
};

constexpr std::span<const NameRequest> kNoHelpNames{};

} // namespace

const CommandSpec kHelpSubcommand = {
    .typeName = "HelpCommand",
    .commandName = "help",
    .abstract = "Show subcommand help information.",
    .helpNames = kNoHelpNames,
    .arguments = kHelpSubcommandArguments,
};

std::variant<ParseTree, DefinitionError> ParseTree::build(const CommandSpec& root) {
  std::vector<Node> nodes{{&root, 0, {}}};
  // The vector doubles as the work queue: children appended below are visited by later turns, so
  // nodes end up in breadth-first order. Appending may reallocate, which is why nodes are reached
  // by index and no reference to one is held across the loop.
  for (std::size_t at = 0; at < nodes.size(); ++at) {
    const CommandSpec* command = nodes[at].command;
    for (const CommandSpec* child : declaredChildren(*command)) {
      // A child that is an ancestor too would make the tree endless; it is reported like a
      // command that is its own subcommand.
      bool isAncestor = false;
      // Climbs from the parent-to-be up to index 0, the root, whose parent is itself. Only
      // ancestors count, so one command may stand in two separate branches.
      for (std::size_t k = at;; k = nodes[k].parent) {
        isAncestor = isAncestor || nodes[k].command == child;
        if (k == 0) break;
      }
      if (isAncestor)
        return DefinitionError{"The command \"" + qualifiedName(*child) +
                               "\" can't have itself as its own subcommand."};
      const std::string& name = commandName(*child);
      if (std::find(child->aliases.begin(), child->aliases.end(), name) != child->aliases.end())
        return DefinitionError{"The command \"" + qualifiedName(*child) +
                               "\" can't have an alias with the same name as the command itself."};
      nodes[at].children.push_back(nodes.size());
      nodes.push_back({child, at, {}});
    }
  }
  // Added after the walk, so help comes last and a root without subcommands gets none. With
  // children A and B, and C below A, the nodes are root 0, A 1, B 2, C 3, help 4, and the root's
  // children are 1, 2, 4.
  if (!nodes.front().children.empty()) {
    nodes.front().children.push_back(nodes.size());
    nodes.push_back({&kHelpSubcommand, 0, {}});
  }
  return ParseTree(std::move(nodes));
}

std::optional<std::size_t> ParseTree::nodeOf(const CommandPath& path) const {
  if (path.empty() || path.front() != nodes_.front().command) return std::nullopt;
  std::size_t at = 0;
  for (std::size_t i = 1; i < path.size(); ++i) {
    auto& kids = nodes_[at].children;
    auto found =
        std::find_if(kids.begin(), kids.end(), [&](std::size_t k) { return nodes_[k].command == path[i]; });
    if (found == kids.end()) return std::nullopt;
    at = *found;
  }
  return at;
}

std::vector<const CommandSpec*> ParseTree::children(const CommandPath& path) const {
  std::vector<const CommandSpec*> result;
  if (std::optional<std::size_t> at = nodeOf(path)) {
    for (std::size_t k : nodes_[*at].children)
      result.push_back(nodes_[k].command);
    return result;
  }
  // A path that is not in the tree (a fixture's or a help request's): its declared children.
  if (!path.empty()) result = declaredChildren(*path.back());
  return result;
}

std::optional<CommandPath> ParseTree::pathTo(const CommandSpec& command) const {
  // Breadth-first order makes the shallowest occurrence win when a command stands in several
  // places.
  for (std::size_t at = 0; at < nodes_.size(); ++at) {
    if (nodes_[at].command != &command) continue;
    CommandPath path;
    for (std::size_t k = at;; k = nodes_[k].parent) {
      path.push_back(nodes_[k].command);
      if (k == 0) break;
    }
    // The climb collected the path leaf first, such as C, A, root.
    std::reverse(path.begin(), path.end());
    return path;
  }
  return std::nullopt;
}

const CommandSpec* childNamed(const std::vector<const CommandSpec*>& children, std::string_view word) {
  // Order decides ties: an earlier child's alias wins over a later child's command name.
  for (const CommandSpec* child : children) {
    if (commandName(*child) == word) return child;
    if (std::find(child->aliases.begin(), child->aliases.end(), word) != child->aliases.end()) return child;
  }
  return nullptr;
}

} // namespace cli
