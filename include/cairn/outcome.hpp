// Everything that ends a run other than success: parse outcomes, clean stops and errors that a
// command's run raises, the alternatives of `Outcome` (command.hpp). Only the exit routine turns
// an `Outcome` into text and a status.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "cairn/command.hpp"
#include "cairn/definition.hpp"
#include "cairn/invocation.hpp"
#include "cairn/parse_error.hpp"
#include "cairn/parse_result.hpp"
#include "cairn/values.hpp"

namespace cairn {

// A clean stop that a run raises in place of an error.
struct EarlyExit {
  enum class Kind { HelpRequest, Message, DumpRequest };
  Kind kind = Kind::HelpRequest;
  const CommandSpec* command = nullptr; // helpRequest, dumpRequest: the command named, if any
  std::string message{};                // message: the text

  static EarlyExit helpRequest(const CommandSpec* command = nullptr) {
    return {Kind::HelpRequest, command, {}};
  }
  static EarlyExit dumpRequest(const CommandSpec* command = nullptr) {
    return {Kind::DumpRequest, command, {}};
  }
  static EarlyExit withMessage(std::string text) { return {Kind::Message, nullptr, std::move(text)}; }
};

// A run's rejection of its input, shown with the usage block.
struct ValidationError {
  std::string message;
};

// A request to end with a status and no text.
struct ExitRequest {
  int status = 0;
};

// An error of a command's run. `errorDescription`, when present, is the text shown; otherwise
// `description` is.
struct CommandError {
  std::optional<std::string> errorDescription;
  std::string description{};
};

// An error reported by the operating system, by its errno value; shown with the system's
// description of it.
struct SystemError {
  int code = 0;
};

// How a command's run reports a failure, each named for what went wrong; the exit routine words
// and ends them as it does the parse's own failures, on standard error after the root's error label
// ("Error" by default). A clean stop is an `EarlyExit`.
namespace report {

// The argument that `argument` names has no value in the command that `call` selected:
// "Missing expected argument '--item <item>'" with the help line and the usage of that command.
inline Outcome missingValue(const Invocation& call, const ArgumentHandle& argument) {
  return ParseOutcome{ParseError::noValue(std::string(argument.key())), call.instance().path};
}
// The run met a state that parsing rules out (a context it needs is missing, say): "Internal
// error. Invalid state while parsing command-line arguments." with the usage of the command that
// `call` selected.
inline Outcome invalidState(const Invocation& call) {
  return ParseOutcome{ParseError::invalidState(), call.instance().path};
}
// The run rejects its input: `message` with the root's usage block, status 64.
// `validationFailure("Give a name or --all.")` writes "Error: Give a name or --all." and the usage.
inline Outcome validationFailure(std::string message) {
  return ValidationError{std::move(message)};
}
// The run failed: `errorDescription` is the text shown, status 1.
// `commandFailure("The store is locked.")` writes "Error: The store is locked.".
inline Outcome commandFailure(std::string errorDescription) {
  return CommandError{std::move(errorDescription)};
}
// A call to the system failed with the errno value `code`: the system's description, status 1.
// `systemFailure(EACCES)` writes "Error: Permission denied".
inline Outcome systemFailure(int code) {
  return SystemError{code};
}

} // namespace report

} // namespace cairn
