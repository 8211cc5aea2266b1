// The custom-completion call-back: a script calls the program with "---completion", the command
// words, "--", the argument's identifier and the command line; the answer is one candidate a line.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cairn/environment.hpp"
#include "cairn/parse_error.hpp"
#include "cli/model/tree.hpp"

namespace cairn {

// The words of the call that a script writes and the call-back reads: the command words end at the
// separator, and a positional argument without a name is identified by the prefix and its index
// among the command's positional arguments ("positional@0").
inline constexpr std::string_view kCallbackSeparator = "--";
inline constexpr std::string_view kPositionalIdentifierPrefix = "positional@";

// Answers the call `args` (starting with "---completion"): `completionScriptCustomResponse` with
// the candidates, or `invalidState` for a malformed call; the path is the root's. The shell that
// asks (CLI_SHELL and CLI_SHELL_VERSION, `requestingShell`) reaches a `custom` or `customAsync`
// function, and a zsh caller gets one line more, which its script drops.
// The words are read where they stand: the views of the command line.
ParseOutcome answerCompletionCallback(std::span<const std::string_view> args, const CommandTree& tree,
                                      const Environment& environment);
ParseOutcome answerCompletionCallback(std::span<const std::string> args, const CommandTree& tree,
                                      const Environment& environment);

} // namespace cairn
