// The exit routine: every outcome classified into a help, validation or other message, rendered,
// written once to its stream and turned into the process's status.
#include "cli/exit/exit.hpp"

#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>

#include "cli/completion/completion_script.hpp"
#include "cli/completion/shell.hpp"
#include "cli/dump/json_dump.hpp"
#include "cli/exit/error_text.hpp"
#include "cli/exit/write.hpp"
#include "cli/help/help_screen.hpp"
#include "cli/help/terminal_width.hpp"
#include "cli/help/wrap.hpp"
#include "cli/model/built_ins.hpp"

namespace cairn {
namespace {

constexpr int kValidationStatus = 64;
constexpr int kRunErrorStatus = 1;
constexpr std::size_t kDefinitionRuleWidth = 70;
// Room for a failure's whole text, so that it is written without growing.
constexpr std::size_t kFailureTextRoom = 512;

ExitMessage helpMessage(std::string text) {
  return {ExitMessage::Kind::Help, std::move(text), 0};
}

// The error line "<label>: <message>" of a run's error; empty for an empty message.
ExitMessage otherMessage(std::string_view message, int status, std::string_view label) {
  ExitMessage result{ExitMessage::Kind::Other, {}, status};
  // Room for the newline that writing adds too.
  result.text.reserve(label.size() + 2 + message.size() + 1);
  appendLabelled(result.text, label, ": ", [&](std::string& out) { out += message; });
  return result;
}

// A failure of the command line: the message and the help line that `appendMessage` and
// `appendHelpLine` write, then the usage block of `command`, all in one text.
template <typename AppendMessage, typename AppendHelpLine>
ExitMessage validationMessage(const CommandNode& command, std::string_view label, AppendMessage appendMessage,
                              AppendHelpLine appendHelpLine) {
  ExitMessage result{ExitMessage::Kind::Validation, {}, 0};
  result.text.reserve(kFailureTextRoom);
  appendFailureText(result.text, label, appendMessage, appendHelpLine,
                    [&](std::string& out) { appendUsageBlock(out, command); });
  return result;
}

ExitMessage helpScreenMessage(const CommandNode& command, Visibility level, const Environment& environment) {
  // The screen is written into the text that becomes the output.
  return helpMessage(helpScreenText(command, level, terminalWidth(environment)));
}

ExitMessage dumpMessage(const CommandNode& command) {
  return helpMessage(renderHelpDump(command));
}

// A failure of the command line: its message and help line from the failure table, with the usage
// block of the command in force.
ExitMessage failureMessage(const ParseError& error, const CommandNode& command, const CommandTree& tree) {
  const ArgumentNodes& arguments = argumentList(command);
  return validationMessage(
      command, tree.root().declaration->errorLabel,
      [&](std::string& out) { appendParseErrorMessage(out, error, arguments); },
      [&](std::string& out) { appendParseErrorHelpLine(out, error, arguments); });
}

// The message of a parse outcome, kind by kind: a request's text on standard output, a failure's
// message on standard error.
class ParseOutcomeMessage {
public:
  ParseOutcomeMessage(const ParseError& error, const CommandNode& command, const CommandTree& tree,
                      const Environment& environment)
      : error_(error), command_(command), tree_(tree), environment_(environment) {}

  ExitMessage operator()(const parse_error::HelpRequested& request) const {
    return helpScreenMessage(command_, request.level, environment_);
  }
  ExitMessage operator()(const parse_error::CompletionScriptRequested& request) const {
    std::variant<Shell, ParseError> chosen = chooseShell(request.shell, environment_);
    if (const Shell* shell = std::get_if<Shell>(&chosen))
      return helpMessage(completionScript(*shell, tree_.root()));
    // The script is the whole tree's: a shell it cannot be written for is the root's failure.
    return failureMessage(std::get<ParseError>(chosen), tree_.root(), tree_);
  }
  ExitMessage operator()(const parse_error::CompletionScriptCustomResponse& response) const {
    return helpMessage(response.text);
  }
  ExitMessage operator()(const parse_error::DumpHelpRequested&) const { return dumpMessage(command_); }
  ExitMessage operator()(const parse_error::VersionRequested&) const {
    return helpMessage(std::string(command_.version.value_or("Unspecified version")));
  }
  // Every other kind is a failure, with its message in the failure table.
  template <typename Failure> ExitMessage operator()(const Failure&) const {
    return failureMessage(error_, command_, tree_);
  }

private:
  const ParseError& error_;
  const CommandNode& command_;
  const CommandTree& tree_;
  const Environment& environment_;
};

// The node of the command that a run names; the root when it names none or one outside the tree.
const CommandNode& nodeOfNamed(const CommandSpec* command, const CommandTree& tree) {
  const CommandNode* found = command ? tree.nodeOf(*command) : nullptr;
  return found ? *found : tree.root();
}

// A run's clean stop: its help and dump requests take the road of the parser's.
ExitMessage earlyExitMessage(const EarlyExit& stop, const CommandTree& tree, const Environment& environment) {
  switch (stop.kind) {
  case EarlyExit::Kind::HelpRequest:
    return helpScreenMessage(nodeOfNamed(stop.command, tree), Visibility::Default, environment);
  case EarlyExit::Kind::DumpRequest:
    return dumpMessage(nodeOfNamed(stop.command, tree));
  case EarlyExit::Kind::Message:
    break;
  }
  return helpMessage(stop.message);
}

std::string systemErrorText(int code) {
  return std::generic_category().message(code);
}

// Two blank lines, a rule, the message wrapped to the rule's width, a rule and two blank lines;
// the newline that writing adds ends the last of them.
std::string definitionErrorReport(const DefinitionError& error) {
  std::string report = "\n\n";
  report.append(kDefinitionRuleWidth, '-').append("\n");
  appendWrapped(report, error.message, kDefinitionRuleWidth, 0);
  report.append("\n").append(kDefinitionRuleWidth, '-').append("\n\n");
  return report;
}

ExitMessage definitionErrorMessage(const DefinitionError& error) {
  return {ExitMessage::Kind::Other, definitionErrorReport(error), kRunErrorStatus};
}

RenderedOutcome rendered(ExitMessage&& message) {
  // The text is the whole output: it moves over rather than being copied.
  RenderedOutcome result{message.toStandardOutput() ? OutputStream::StandardOutput
                                                    : OutputStream::StandardError,
                         message.exitStatus(), std::move(message.text)};
  if (!result.bytes.empty()) result.bytes += '\n';
  return result;
}

} // namespace

int ExitMessage::exitStatus() const {
  switch (kind) {
  case Kind::Help:
    return 0;
  case Kind::Validation:
    return kValidationStatus;
  case Kind::Other:
    break;
  }
  return status;
}

ExitMessage makeExitMessage(const Outcome& outcome, const CommandTree& tree, const Environment& environment) {
  std::string_view label = tree.root().declaration->errorLabel;
  return std::visit(
      [&](const auto& raised) -> ExitMessage {
        using Raised = std::decay_t<decltype(raised)>;
        if constexpr (std::is_same_v<Raised, ParseOutcome>) {
          const CommandNode& command = raised.path.empty() ? tree.root() : *raised.path.back();
          return std::visit(ParseOutcomeMessage(raised.error, command, tree, environment), raised.error.kind);
        } else if constexpr (std::is_same_v<Raised, EarlyExit>) {
          return earlyExitMessage(raised, tree, environment);
        } else if constexpr (std::is_same_v<Raised, ValidationError>) {
          return validationMessage(
              tree.root(), label, [&](std::string& out) { out += raised.message; }, [](std::string&) {});
        } else if constexpr (std::is_same_v<Raised, ExitRequest>) {
          return otherMessage("", raised.status, label);
        } else if constexpr (std::is_same_v<Raised, CommandError>) {
          if (raised.errorDescription) return otherMessage(*raised.errorDescription, kRunErrorStatus, label);
          return otherMessage(raised.description.empty() ? "Unknown error" : raised.description,
                              kRunErrorStatus, label);
        } else if constexpr (std::is_same_v<Raised, SystemError>) {
          return otherMessage(systemErrorText(raised.code), kRunErrorStatus, label);
        } else {
          static_assert(std::is_same_v<Raised, DefinitionError>);
          return definitionErrorMessage(raised);
        }
      },
      outcome);
}

RenderedOutcome renderOutcome(const std::optional<Outcome>& outcome, const CommandTree& tree,
                              const Environment& environment) {
  if (!outcome) return {};
  return rendered(makeExitMessage(*outcome, tree, environment));
}

void exitWith(const RenderedOutcome& rendered, std::string_view errorLabel) {
  int status = rendered.status;
  if (!rendered.bytes.empty()) {
    // Every child has ended by now. A reader that went away must not kill the process or change
    // its status, so the write just fails with EPIPE; a file-size limit fails it with EFBIG.
    ignoreWriteSignals();
    status = deliver(rendered.stream == OutputStream::StandardOutput ? STDOUT_FILENO : STDERR_FILENO,
                     rendered.bytes, errorLabel, status, kRunErrorStatus);
  }
  std::exit(status);
}

RenderedOutcome renderDefinitionError(const DefinitionError& error) {
  return rendered(definitionErrorMessage(error));
}

void exitWithDefinitionError(const DefinitionError& error) {
  // Written to standard error, which has nowhere else to report its own failure.
  exitWith(renderDefinitionError(error), "");
}

void exitAfterEscapedException(std::string_view label, const char* what) noexcept {
  ignoreWriteSignals();
  const std::string_view parts[] = {label, label.empty() ? "" : ": ",
                                    what == nullptr ? "Unknown error" : what};
  static_cast<void>(writeLineFully(STDERR_FILENO, parts));
  std::exit(kRunErrorStatus);
}

} // namespace cairn
