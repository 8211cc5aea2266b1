// What the helper ends with for a run's outcome, in one line, so tables of cases can compare it as
// text; the exit routine's own rendering decides the stream, the status and the text.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "app/command_tree.hpp"
#include "cairn/outcome.hpp"
#include "cli/exit/exit.hpp"
#include "tests/support/fake_environment.hpp"

namespace app_testing {

// "none" when nothing is written and the status is 0; else the status, the stream and the text
// without its final newline: "1 err: Error: Permission denied".
inline std::string renderedSummary(const cairn::RenderedOutcome& rendered) {
  if (rendered.status == 0 && rendered.bytes.empty()) return "none";
  std::string text = rendered.bytes;
  if (text.ends_with('\n')) text.pop_back();
  const char* stream = rendered.stream == cairn::OutputStream::StandardOutput ? " out: " : " err: ";
  return std::to_string(rendered.status) + stream + text;
}

// The summary of what the helper ends with for `outcome`, as the exit routine renders it.
inline std::string outcomeSummary(const std::optional<cairn::Outcome>& outcome) {
  static const cairn::CommandTree tree =
      std::get<cairn::CommandTree>(cairn::CommandTree::build(app::kHelper));
  return renderedSummary(cairn::renderOutcome(outcome, tree, testing_support::fakeEnvironment()));
}

// The summaries of the reload's failures.
inline const std::string kRestartFailed =
    "1 err: Error: Failed to restart. Please make sure the launch agent is already loaded.";
inline const std::string kToolNotFound = "1 err: Error: No such file or directory";
inline const std::string kToolNotPermitted = "1 err: Error: Permission denied";

} // namespace app_testing
