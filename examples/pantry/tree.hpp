// Stand-in: the command tree of the example `pantry`, a root with two subcommands.
#pragma once

#include <string_view>

#include "cairn/command.hpp"

namespace pantry {

extern const cairn::CommandSpec kPantry;
extern const cairn::CommandSpec kAdd;
extern const cairn::CommandSpec kList;
// The key of `add`'s one option, `--quantity`.
inline constexpr std::string_view kQuantity = "quantity";

} // namespace pantry
