#include "tree.hpp"

namespace pantry {
namespace {

constexpr cairn::ArgumentSpec kAddArguments[] = {
    {.key = "item", .kind = cairn::ArgumentKind::Positional, .abstract = "The item to add."},
    {.key = kQuantity,
     .kind = cairn::ArgumentKind::Option,
     .abstract = "How many to add.",
     .isOptional = true},
};

constexpr const cairn::CommandSpec* kPantrySubcommands[] = {&kAdd, &kList};

} // namespace

constexpr cairn::CommandSpec kAdd = {
    .typeName = "Add",
    .moduleName = "Pantry",
    .abstract = "Add an item to the pantry",
    .arguments = kAddArguments,
};

constexpr cairn::CommandSpec kList = {
    .typeName = "List",
    .moduleName = "Pantry",
    .abstract = "List the items in the pantry",
};

constexpr cairn::CommandSpec kPantry = {
    .typeName = "Pantry",
    .moduleName = "Pantry",
    .commandName = "pantry",
    .abstract = "Keep track of a pantry",
    .subcommands = kPantrySubcommands,
};

} // namespace pantry
