// The custom-completion call-back: a script calls the program with "---completion", the command
// words, "--", the argument's identifier and the command line; the answer is one candidate a line.
#pragma once

#include <span>
#include <string>

#include "cli/model/environment.hpp"
#include "cli/model/parse_tree.hpp"
#include "cli/parse/parse_error.hpp"

namespace cli {

// Answers the call `args` (starting with "---completion"): `completionScriptCustomResponse` with
// the candidates, or `invalidState` for a malformed call; the path is the root's. Sets the
// requesting shell and its version from CLI_SHELL and CLI_SHELL_VERSION.
ParseOutcome answerCompletionCallback(std::span<const std::string> args, const ParseTree& tree,
                                      const Environment& environment);

} // namespace cli
