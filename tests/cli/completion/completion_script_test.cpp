#include <gtest/gtest.h>

#include <string>

#include "cli/completion/completion_script.hpp"
#include "tests/cli/completion/script_fixtures.hpp"
#include "tests/support/golden.hpp"

namespace {

// Every shell's script for every fixture tree: the helper-shaped one, one with every completion
// kind, and one whose texts try to break out of their quoting.
TEST(CompletionScript, MatchesGoldenFiles) {
  struct Tree {
    const char* name;
    const cairn::CommandSpec* root;
  };
  for (const Tree& tree : {Tree{"helper", &script_fixtures::kHelper}, Tree{"rich", &script_fixtures::kRich},
                           Tree{"hostile", &script_fixtures::kHostile}}) {
    for (cairn::Shell shell : cairn::kAllShells) {
      std::string golden =
          std::string("completion/") + tree.name + "." + std::string(cairn::shellName(shell));
      SCOPED_TRACE(golden);
      testing_support::expectMatchesGolden(
          cairn::completionScript(shell, script_fixtures::describedTree(*tree.root)), golden);
    }
  }
}

} // namespace
