#include "manual.hpp"

#include <string_view>

namespace pantry {
namespace {

constexpr cairn::ManualBlock kDescription[] = {
    {.text = "pantry keeps track of what a pantry holds."},
};

constexpr std::string_view kShells[] = {"zsh", "bash", "fish"};

constexpr cairn::ManualText kText = {
    .date = "2026-12-19",
    .source = "pantry 1.0.0",
    .manual = "User Commands",
    .description = kDescription,
    .completionShells = kShells,
};

} // namespace

const cairn::ManualText& manualText() {
  return kText;
}

} // namespace pantry
