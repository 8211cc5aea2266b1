// Parsing: the argument vector to the selected command with its values, or a parse outcome.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "cairn/parse_error.hpp"
#include "cairn/parse_result.hpp"
#include "cli/model/tree.hpp"

namespace cairn {

// Answers a "---completion" call; gets the whole argument vector, marker included.
using CompletionCallback = std::function<ParseOutcome(std::span<const std::string_view> args)>;

// Parses `args` (the process arguments without the program path) against `tree`.
// A first argument "---completion" goes to `callback` (`invalidState` without one).
// Gives the selected command's instance. Help requests (a help name, the `help` command with the
// words of a path), failures, the dump, version and completion-script requests are outcomes with
// the path they concern: `{"--bogus"}` gives `unknownOption` with the root alone.
// The tokens point into `args`: a text is copied only into a value or a failure that needs it.
ParseResult parse(std::span<const std::string_view> args, const CommandTree& tree,
                  const CompletionCallback& callback = nullptr);
ParseResult parse(std::span<const std::string> args, const CommandTree& tree,
                  const CompletionCallback& callback = nullptr);

} // namespace cairn
