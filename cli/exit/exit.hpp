// The one exit routine: classifies an outcome, renders its text, writes it once to the right
// stream with one newline, and ends the process with the status of its kind.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "cairn/environment.hpp"
#include "cairn/outcome.hpp"
#include "cairn/rendered_outcome.hpp"
#include "cli/model/tree.hpp"

namespace cairn {

// A rendered outcome.
struct ExitMessage {
  enum class Kind { Help, Validation, Other };
  Kind kind = Kind::Help;
  // The whole text, without the final newline that writing adds: the help text; the failure's
  // error line, help line and usage block; the error line.
  std::string text{};
  int status = 0; // other: the carried status

  // 0 for help, 64 for validation, the carried status otherwise.
  int exitStatus() const;
  // True for help (standard output); false for the other kinds (standard error).
  bool toStandardOutput() const { return kind == Kind::Help; }
};

// Classifies `outcome` and renders its text; help screens are rendered at the width that
// `environment` gives.
ExitMessage makeExitMessage(const Outcome& outcome, const CommandTree& tree, const Environment& environment);

// Appends `label`, then `separator`, then the text that `appendText(out)` appends, and gives true;
// appends nothing and gives false when that text is empty. An empty label opens with neither.
// `appendLabelled(out, "Error", ": ", message)` appends "Error: Broke." for the message "Broke.".
template <typename AppendText>
bool appendLabelled(std::string& out, std::string_view label, std::string_view separator,
                    AppendText appendText) {
  const std::size_t start = out.size();
  if (!label.empty()) out.append(label).append(separator);
  const std::size_t textStart = out.size();
  appendText(out);
  if (out.size() != textStart) return true;
  out.resize(start);
  return false;
}

// Appends the text of a failure of the command line, each part written by its appender straight
// into `out`: "<label>: <message>" and a newline when there is a message, "Help:  <help line>" and a
// newline when there is a help line, then the usage block, with no newline after it.
template <typename AppendMessage, typename AppendHelpLine, typename AppendUsage>
void appendFailureText(std::string& out, std::string_view label, AppendMessage appendMessage,
                       AppendHelpLine appendHelpLine, AppendUsage appendUsage) {
  if (appendLabelled(out, label, ": ", appendMessage)) out += '\n';
  if (appendLabelled(out, "Help", ":  ", appendHelpLine)) out += '\n';
  appendUsage(out);
}

// What the process ends with for `outcome`: help on standard output with status 0, failures on
// standard error with their status, the text followed by one newline; with no outcome (a run that
// succeeded), status 0 and no bytes. Help screens are rendered at the width `environment` gives.
RenderedOutcome renderOutcome(const std::optional<Outcome>& outcome, const CommandTree& tree,
                              const Environment& environment);

// Writes the bytes of `rendered` to its stream once and ends the process with its status.
// A stream that cannot take the bytes (a full disk, a closed descriptor) is reported on standard
// error as "<errorLabel>: <the system's description>", and a status of 0 becomes 1; a reader that
// went away is not reported and changes nothing.
[[noreturn]] void exitWith(const RenderedOutcome& rendered, std::string_view errorLabel);

// What the process ends with for a defect in the tree's own definition: its report on standard
// error, status 1.
RenderedOutcome renderDefinitionError(const DefinitionError& error);

// The report of a defect in the tree's own definition, before anything is parsed; status 1.
[[noreturn]] void exitWithDefinitionError(const DefinitionError& error);

// The last resort for an exception that escaped a request (memory running out, say): writes
// "<label>: <what>" and a newline to standard error without allocating, and ends with status 1.
// `exitAfterEscapedException("Error", "Cannot allocate memory")` writes "Error: Cannot allocate memory".
[[noreturn]] void exitAfterEscapedException(std::string_view label, const char* what) noexcept;

} // namespace cairn
