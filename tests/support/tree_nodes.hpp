// Resolved trees of fixture roots, kept until the test process ends, and the nodes that chains of
// declarations lead to in them, so that tables of cases can name a command by its declarations.
#pragma once

#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <variant>

#include "cli/model/tree.hpp"

namespace testing_support {

// The tree of `root`, resolved anew at each call (a declaration may change between two calls) and
// kept until the process ends, so that its nodes may be held.
inline const cli::CommandTree& treeOf(const cli::CommandSpec& root) {
  static std::deque<cli::CommandTree> trees;
  return trees.emplace_back(std::get<cli::CommandTree>(cli::CommandTree::build(root)));
}

// The path that `chain` (the root's declaration first, then a child's at each step, the built-in
// `help` included) leads to in `tree`; throws when a declaration is not a child there.
inline cli::CommandPath pathIn(const cli::CommandTree& tree,
                               std::initializer_list<const cli::CommandSpec*> chain) {
  cli::CommandPath path = {&tree.root()};
  for (auto it = chain.begin() + 1; it != chain.end(); ++it) {
    const cli::CommandNode* next = *it == &cli::kHelpSubcommand ? &tree.help() : nullptr;
    for (const cli::CommandNode* child : path.back()->children())
      if (next == nullptr && child->declaration == *it) next = child;
    if (next == nullptr) throw std::invalid_argument("a declaration of the chain is not a child in the tree");
    path.push_back(next);
  }
  return path;
}

// `pathIn` the tree of the chain's root.
inline cli::CommandPath pathAt(std::initializer_list<const cli::CommandSpec*> chain) {
  return pathIn(treeOf(**chain.begin()), chain);
}

// The last node of `pathAt(chain)`.
inline const cli::CommandNode& nodeAt(std::initializer_list<const cli::CommandSpec*> chain) {
  return *pathAt(chain).back();
}

} // namespace testing_support
