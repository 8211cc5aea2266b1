// What parsing gives: the selected command with its values, or a parse outcome.
#pragma once

#include <variant>

#include "cairn/parse_error.hpp"
#include "cairn/values.hpp"

namespace cairn {

// The selected command with the values of its arguments; never the built-in `help` command, whose
// request is an outcome (`helpRequested` with the path its words name), like a help name's.
struct CommandInstance {
  CommandPath path; // root first; the selected command is `path.back()`
  ValueTable values;
};

// The command that `instance` selected; none for an instance without a path.
const CommandSpec* selectedCommand(const CommandInstance& instance);

using ParseResult = std::variant<CommandInstance, ParseOutcome>;

} // namespace cairn
