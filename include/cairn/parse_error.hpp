// Parse failures and built-in requests, as values: one struct per kind, with its data.
// A parse outcome is a `ParseError` with the `CommandPath` in force when it arose.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "cairn/command.hpp"
#include "cairn/values.hpp"

namespace cairn {

// One command of a resolved tree (the layer's own).
struct CommandNode;
// The chain of nodes from the root down to one command, root first; never empty.
using CommandPath = std::vector<const CommandNode*>;

struct ParseError;

namespace parse_error {
struct HelpRequested {
  Visibility level = Visibility::Default;
};
struct CompletionScriptRequested {
  std::optional<std::string> shell;
};
struct CompletionScriptCustomResponse {
  std::string text;
};
struct UnsupportedShell {
  std::optional<std::string> shell;
};
struct UnknownOption {
  TokenIndex index;
  ArgumentName name;
};
struct InvalidOption {
  std::string text;
};
// Reserved: splitting takes any character as a letter of a group, "-" included, so none is refused.
struct NonAlphanumericShortOption {
  std::string character;
};
struct MissingValueForOption {
  ArgumentOrigin origin;
  ArgumentName name;
};
struct MissingValueOrUnknownCompositeOption {
  ArgumentOrigin origin;
  ArgumentName letter;
  ArgumentName whole;
};
struct UnexpectedValueForOption {
  TokenIndex index;
  ArgumentName name;
  std::string value;
};
// A value that no argument took: the argument it is, and its text, a view into the argument vector.
struct ExtraValue {
  std::size_t input = 0;
  std::string_view text;
};
struct UnexpectedExtraValues {
  std::vector<ExtraValue> values;
};
// Reserved: no argument can be declared exclusive of another, so no two values can clash.
struct DuplicateExclusiveValues {
  ArgumentOrigin previous;
  ArgumentOrigin duplicate;
  std::vector<std::string> arguments;
};
struct NoValue {
  std::string key;
};
struct UnableToParseValue {
  ArgumentOrigin origin;
  std::optional<ArgumentName> name;
  std::string value;
  std::string key;
  std::optional<std::string> error;
};
struct ValidationRejected {
  std::string message;
};
struct NoArguments {
  std::shared_ptr<const ParseError> inner;
};
struct VersionRequested {};
struct DumpHelpRequested {};
// Reserved: parsing never runs a command, so it cannot find one that has nothing to run.
struct NotImplemented {};
struct InvalidState {};
// Reserved: the descent may end at any command, a parent included, so no command line lacks a subcommand.
struct MissingSubcommand {};
} // namespace parse_error

// The alternative is the kind, so no second enum can disagree with it.
struct ParseError {
  using Kind =
      std::variant<parse_error::HelpRequested, parse_error::CompletionScriptRequested,
                   parse_error::CompletionScriptCustomResponse, parse_error::UnsupportedShell,
                   parse_error::UnknownOption, parse_error::InvalidOption,
                   parse_error::NonAlphanumericShortOption, parse_error::MissingValueForOption,
                   parse_error::MissingValueOrUnknownCompositeOption, parse_error::UnexpectedValueForOption,
                   parse_error::UnexpectedExtraValues, parse_error::DuplicateExclusiveValues,
                   parse_error::NoValue, parse_error::UnableToParseValue, parse_error::ValidationRejected,
                   parse_error::NoArguments, parse_error::VersionRequested, parse_error::DumpHelpRequested,
                   parse_error::NotImplemented, parse_error::InvalidState, parse_error::MissingSubcommand>;
  Kind kind;

  template <typename T> bool is() const { return std::holds_alternative<T>(kind); }
  template <typename T> const T* as() const { return std::get_if<T>(&kind); }

  static ParseError helpRequested(Visibility level) { return {parse_error::HelpRequested{level}}; }
  static ParseError completionScriptRequested(std::optional<std::string> shell) {
    return {parse_error::CompletionScriptRequested{std::move(shell)}};
  }
  static ParseError completionScriptCustomResponse(std::string text) {
    return {parse_error::CompletionScriptCustomResponse{std::move(text)}};
  }
  static ParseError unsupportedShell(std::optional<std::string> shell) {
    return {parse_error::UnsupportedShell{std::move(shell)}};
  }
  static ParseError unknownOption(TokenIndex index, ArgumentName name) {
    return {parse_error::UnknownOption{index, std::move(name)}};
  }
  static ParseError invalidOption(std::string text) { return {parse_error::InvalidOption{std::move(text)}}; }
  static ParseError missingValueForOption(ArgumentOrigin origin, ArgumentName name) {
    return {parse_error::MissingValueForOption{std::move(origin), std::move(name)}};
  }
  static ParseError missingValueOrUnknownCompositeOption(ArgumentOrigin origin, ArgumentName letter,
                                                         ArgumentName whole) {
    return {parse_error::MissingValueOrUnknownCompositeOption{std::move(origin), std::move(letter),
                                                              std::move(whole)}};
  }
  static ParseError unexpectedValueForOption(TokenIndex index, ArgumentName name, std::string value) {
    return {parse_error::UnexpectedValueForOption{index, std::move(name), std::move(value)}};
  }
  static ParseError unexpectedExtraValues(std::vector<parse_error::ExtraValue> values) {
    return {parse_error::UnexpectedExtraValues{std::move(values)}};
  }
  static ParseError noValue(std::string key) { return {parse_error::NoValue{std::move(key)}}; }
  static ParseError unableToParseValue(ArgumentOrigin origin, std::optional<ArgumentName> name,
                                       std::string value, std::string key, std::optional<std::string> error) {
    return {parse_error::UnableToParseValue{std::move(origin), std::move(name), std::move(value),
                                            std::move(key), std::move(error)}};
  }
  static ParseError validationRejected(std::string message) {
    return {parse_error::ValidationRejected{std::move(message)}};
  }
  static ParseError noArguments(ParseError inner) {
    return {parse_error::NoArguments{std::make_shared<const ParseError>(std::move(inner))}};
  }
  static ParseError versionRequested() { return {parse_error::VersionRequested{}}; }
  static ParseError dumpHelpRequested() { return {parse_error::DumpHelpRequested{}}; }
  static ParseError invalidState() { return {parse_error::InvalidState{}}; }
};

// A failure or built-in request, with the path in force when it arose.
struct ParseOutcome {
  ParseError error;
  CommandPath path;
};

} // namespace cairn
