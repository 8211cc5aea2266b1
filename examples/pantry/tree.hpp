// pantry's command tree, as constants:
//
//   pantry                      (no run: shows its help; --version)
//     stock                     (no run; `pantry stock` is `pantry stock list`)
//       add <item>              prints the ledger line of an item, or what it would add
//       list, ls                what it would list
//       remove, rm <item>...    what it would remove; staples only with --force
//     shop
//       export                  where it would write the shopping list
//     Housekeeping:
//       check                   what it would check
//       backup                  where it would back the pantry up
//
// Every run writes through the `Output` given as the program's context.
#pragma once

#include <string_view>

#include "cairn/command.hpp"

namespace pantry {

// The version that `pantry --version` shows and the manual page names.
inline constexpr std::string_view kVersion = "1.2.0";

extern const cairn::CommandSpec kPantry;

} // namespace pantry
