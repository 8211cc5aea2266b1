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
inline const cairn::CommandTree& treeOf(const cairn::CommandSpec& root) {
  static std::deque<cairn::CommandTree> trees;
  return trees.emplace_back(std::get<cairn::CommandTree>(cairn::CommandTree::build(root)));
}

// The path that `chain` (the root's declaration first, then a child's at each step, the built-in
// `help` included) leads to in `tree`; throws when a declaration is not a child there.
inline cairn::CommandPath pathIn(const cairn::CommandTree& tree,
                                 std::initializer_list<const cairn::CommandSpec*> chain) {
  cairn::CommandPath path = {&tree.root()};
  for (auto it = chain.begin() + 1; it != chain.end(); ++it) {
    const cairn::CommandNode* next = *it == &cairn::kHelpSubcommand ? &tree.help() : nullptr;
    for (const cairn::CommandNode* child : path.back()->children())
      if (next == nullptr && child->declaration == *it) next = child;
    if (next == nullptr) throw std::invalid_argument("a declaration of the chain is not a child in the tree");
    path.push_back(next);
  }
  return path;
}

// `pathIn` the tree of the chain's root.
inline cairn::CommandPath pathAt(std::initializer_list<const cairn::CommandSpec*> chain) {
  return pathIn(treeOf(**chain.begin()), chain);
}

// The last node of `pathAt(chain)`.
inline const cairn::CommandNode& nodeAt(std::initializer_list<const cairn::CommandSpec*> chain) {
  return *pathAt(chain).back();
}

} // namespace testing_support
