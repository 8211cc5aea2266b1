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

namespace cli {
namespace {

constexpr int kValidationStatus = 64;
constexpr int kRunErrorStatus = 1;
constexpr std::size_t kDefinitionRuleWidth = 70;

ExitMessage helpMessage(std::string text) {
  return {ExitMessage::Kind::Help, std::move(text), {}, {}, 0, {}};
}

ExitMessage otherMessage(std::string text, int status, std::string_view label) {
  return {ExitMessage::Kind::Other, std::move(text), {}, {}, status, std::string(label)};
}

ExitMessage validationMessage(std::string message, const CommandNode& command, std::string helpLine,
                              std::string_view label) {
  return {ExitMessage::Kind::Validation,
          std::move(message),
          usageBlock(command),
          std::move(helpLine),
          0,
          std::string(label)};
}

std::string versionText(const CommandNode& command) {
  return std::string(command.version.value_or("Unspecified version"));
}

ExitMessage parseOutcomeMessage(const ParseError& error, const CommandNode& command, const CommandTree& tree,
                                const Environment& environment) {
  namespace pe = parse_error;
  std::string_view label = tree.root().declaration->errorLabel;
  if (const auto* help = error.as<pe::HelpRequested>())
    return helpMessage(helpScreenText(command, help->level, terminalWidth(environment)));
  if (const auto* request = error.as<pe::CompletionScriptRequested>()) {
    std::variant<Shell, ParseError> chosen = chooseShell(request->shell, environment);
    if (const Shell* shell = std::get_if<Shell>(&chosen))
      return helpMessage(completionScript(*shell, tree.root()));
    return parseOutcomeMessage(std::get<ParseError>(chosen), tree.root(), tree, environment);
  }
  if (const auto* response = error.as<pe::CompletionScriptCustomResponse>())
    return helpMessage(response->text);
  if (error.is<pe::DumpHelpRequested>()) return helpMessage(renderHelpDump(command));
  if (error.is<pe::VersionRequested>()) return helpMessage(versionText(command));
  const ArgumentNodes& arguments = argumentList(command);
  return validationMessage(parseErrorMessage(error, arguments).value_or(""), command,
                           parseErrorHelpLine(error, arguments).value_or(""), label);
}

// The node of the command that a run names; the root when it names none or one outside the tree.
const CommandNode& nodeOfNamed(const CommandSpec* command, const CommandTree& tree) {
  const CommandNode* found = command ? tree.nodeOf(*command) : nullptr;
  return found ? *found : tree.root();
}

ExitMessage earlyExitMessage(const EarlyExit& stop, const CommandTree& tree, const Environment& environment) {
  switch (stop.kind) {
  case EarlyExit::Kind::HelpRequest:
    return helpMessage(
        helpScreenText(nodeOfNamed(stop.command, tree), Visibility::Default, terminalWidth(environment)));
  case EarlyExit::Kind::DumpRequest:
    return helpMessage(renderHelpDump(nodeOfNamed(stop.command, tree)));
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
  std::string rule(kDefinitionRuleWidth, '-');
  return "\n\n" + rule + "\n" + wrapText(error.message, kDefinitionRuleWidth, 0) + "\n" + rule + "\n\n";
}

ExitMessage definitionErrorMessage(const DefinitionError& error) {
  return otherMessage(definitionErrorReport(error), kRunErrorStatus, "");
}

RenderedOutcome rendered(ExitMessage&& message) {
  RenderedOutcome result{message.toStandardOutput() ? OutputStream::StandardOutput
                                                    : OutputStream::StandardError,
                         message.exitStatus(),
                         {}};
  if (message.kind == ExitMessage::Kind::Help) {
    // A help text, a script or a dump is the whole output: it moves over rather than being copied.
    result.bytes = std::move(message.text);
  } else {
    // Room for every part, the opening and the line feeds, so that the text is written in one go.
    result.bytes.reserve(message.errorLabel.size() + message.text.size() + message.helpLine.size() +
                         message.usage.size() + 16);
    appendExitMessage(result.bytes, message);
  }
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
          return parseOutcomeMessage(raised.error, raised.path.empty() ? tree.root() : *raised.path.back(),
                                     tree, environment);
        } else if constexpr (std::is_same_v<Raised, ParseError>) {
          return parseOutcomeMessage(raised, tree.root(), tree, environment);
        } else if constexpr (std::is_same_v<Raised, EarlyExit>) {
          return earlyExitMessage(raised, tree, environment);
        } else if constexpr (std::is_same_v<Raised, ValidationError>) {
          return validationMessage(raised.message, tree.root(), "", label);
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

void appendExitMessage(std::string& out, const ExitMessage& message) {
  auto appendOpening = [&] {
    if (!message.errorLabel.empty()) out.append(message.errorLabel).append(": ");
  };
  switch (message.kind) {
  case ExitMessage::Kind::Help:
    out += message.text;
    return;
  case ExitMessage::Kind::Validation:
    if (!message.text.empty()) {
      appendOpening();
      out.append(message.text).append("\n");
    }
    if (!message.helpLine.empty()) out.append("Help:  ").append(message.helpLine).append("\n");
    out += message.usage;
    return;
  case ExitMessage::Kind::Other:
    break;
  }
  if (message.text.empty()) return;
  appendOpening();
  out += message.text;
}

std::string renderExitMessage(const ExitMessage& message) {
  std::string text;
  appendExitMessage(text, message);
  return text;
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

void exitWithDefinitionError(const DefinitionError& error) {
  // Written to standard error, which has nowhere else to report its own failure.
  exitWith(rendered(definitionErrorMessage(error)), "");
}

void exitAfterEscapedException(std::string_view label, const char* what) noexcept {
  ignoreWriteSignals();
  const std::string_view parts[] = {label, label.empty() ? "" : ": ",
                                    what == nullptr ? "Unknown error" : what};
  static_cast<void>(writeLineFully(STDERR_FILENO, parts));
  std::exit(kRunErrorStatus);
}

} // namespace cli
