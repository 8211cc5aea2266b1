// What parsing gives: the selected command with its values, or a parse outcome.
#pragma once

#include <variant>

#include "cli/model/tree.hpp"
#include "cli/model/values.hpp"
#include "cli/parse/parse_error.hpp"

namespace cli {

// The selected command with the values of its arguments; never the built-in `help` command, whose
// request is an outcome (`helpRequested` with the path its words name), like a help name's.
struct CommandInstance {
  CommandPath path; // root first; the selected command is `path.back()`
  ValueTable values;
};

using ParseResult = std::variant<CommandInstance, ParseOutcome>;

} // namespace cli
