// Everything that ends a run other than success: parse outcomes, clean stops and errors that a
// command's run raises. Only the exit routine turns an `Outcome` into text and a status.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "cli/model/command.hpp"
#include "cli/model/tree.hpp"
#include "cli/parse/parse_error.hpp"

namespace cli {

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

using Outcome = std::variant<ParseOutcome, EarlyExit, ValidationError, ExitRequest, CommandError, SystemError,
                             DefinitionError>;

} // namespace cli
