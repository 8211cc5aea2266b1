// The compile-time check of one fixture tree, named by CHECKED_TREE (e.g. trees::kToolWithSelf).
#include "cairn/tree_check.hpp"
#include "tests/build/tree_check/trees.hpp"

static_assert(cairn::wellFormedTree<CHECKED_TREE>);
