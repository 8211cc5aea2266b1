// Stand-in: the entry of `pantry`.
#include <optional>

#include "cairn/entry.hpp"
#include "tree.hpp"

namespace {

std::optional<cairn::Outcome> run(const cairn::CommandInstance& instance, const cairn::Environment&) {
  const cairn::CommandSpec* selected = cairn::selectedCommand(instance);
  if (selected == &pantry::kPantry) return cairn::EarlyExit::helpRequest(&pantry::kPantry);
  if (selected == &pantry::kAdd || selected == &pantry::kList) return std::nullopt;
  return cairn::report::invalidState(instance);
}

} // namespace

int main(int argc, char** argv) {
  cairn::runCommandLine(argc, argv, pantry::kPantry, run);
}
