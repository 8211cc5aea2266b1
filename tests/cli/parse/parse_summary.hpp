// One-line summaries of parse results, so that tables of cases can state the whole expected
// result: the selected path with its values, the help request, or the failure with its data.
#pragma once

#include <string>
#include <type_traits>
#include <variant>

#include "cairn/parse_error.hpp"
#include "cairn/parse_result.hpp"
#include "cli/model/naming.hpp"
#include "cli/model/tree.hpp"
#include "tests/support/tree_nodes.hpp"

namespace parse_test {

// "#2" for a whole argument, "#2.1" for a letter of a group.
inline std::string indexText(const cairn::TokenIndex& index) {
  // Letters count from 0, so "#2.1" is the second letter of the third argument. Without a letter
  // the index stands for the whole argument.
  std::string text = "#" + std::to_string(index.input);
  if (index.letter) text += "." + std::to_string(*index.letter);
  return text;
}

inline std::string originText(const cairn::ArgumentOrigin& origin) {
  // A default has no place on the command line, so its marker stands in for the indices. Otherwise
  // they are joined in stored order: an option at 0 with its value at 1 gives "#0#1".
  if (origin.isDefault) return "(default)";
  std::string text;
  for (const cairn::TokenIndex& index : origin.indices)
    text += indexText(index);
  return text;
}

inline std::string valueText(const cairn::ArgumentValue& value) {
  // std::visit needs the same return type for each alternative, hence the explicit std::string;
  // without it the bool branch would return a character pointer.
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, bool>) {
          return v ? "true" : "false";
        } else if constexpr (std::is_same_v<V, int>) {
          return std::to_string(v);
        } else if constexpr (std::is_same_v<V, std::string_view>) {
          return "'" + std::string(v) + "'";
        } else {
          std::string text = "[";
          // A size above 1 means that an item already follows the opening bracket, so the comma is
          // due. For a and b the text grows from "[" to "['a'" and then "['a','b'". An empty list
          // gives "[]", and an empty item still shows as ''.
          for (std::string_view item : v)
            text += (text.size() > 1 ? ",'" : "'") + std::string(item) + "'";
          return text + "]";
        }
      },
      value);
}

// " key=value" for every entry, with "(default)" after a value that came from the default, or
// without such values when `withDefaults` is false.
inline std::string valuesText(const cairn::ValueTable& values, bool withDefaults = true) {
  // Each entry brings its own leading blank, so the text can be put straight after a command path
  // and is empty when there is nothing to show. Entries keep the table's order, which the expected
  // texts depend on.
  std::string text;
  for (const cairn::ValueTable::Entry& entry : values.entries) {
    if (entry.origin.isDefault && !withDefaults) continue;
    text += " " + std::string(entry.key) + "=" + valueText(entry.value);
    if (entry.origin.isDefault) text += "(default)";
  }
  return text;
}

inline std::string errorText(const cairn::ParseError& error) {
  namespace pe = cairn::parse_error;
  using cairn::spelledName;
  // Picks the branch by the exact type of the failure. Failures tied to one argument print an
  // index; those that can involve several, such as an option and its value, print the whole
  // origin.
  return std::visit(
      [](const auto& e) -> std::string {
        using E = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<E, pe::HelpRequested>) {
          return e.level == cairn::Visibility::Default ? "helpRequested" : "helpRequested hidden";
        } else if constexpr (std::is_same_v<E, pe::CompletionScriptRequested>) {
          return "completionScriptRequested " + e.shell.value_or("(none)");
        } else if constexpr (std::is_same_v<E, pe::CompletionScriptCustomResponse>) {
          return "completionScriptCustomResponse " + e.text;
        } else if constexpr (std::is_same_v<E, pe::UnsupportedShell>) {
          return "unsupportedShell " + e.shell.value_or("(none)");
        } else if constexpr (std::is_same_v<E, pe::UnknownOption>) {
          return "unknownOption " + spelledName(e.name) + indexText(e.index);
        } else if constexpr (std::is_same_v<E, pe::InvalidOption>) {
          return "invalidOption " + e.text;
        } else if constexpr (std::is_same_v<E, pe::NonAlphanumericShortOption>) {
          return "nonAlphanumericShortOption " + e.character;
        } else if constexpr (std::is_same_v<E, pe::MissingValueForOption>) {
          return "missingValueForOption " + spelledName(e.name) + originText(e.origin);
        } else if constexpr (std::is_same_v<E, pe::MissingValueOrUnknownCompositeOption>) {
          return "missingValueOrUnknownCompositeOption " + spelledName(e.letter) + " in " +
                 spelledName(e.whole) + originText(e.origin);
        } else if constexpr (std::is_same_v<E, pe::UnexpectedValueForOption>) {
          return "unexpectedValueForOption " + spelledName(e.name) + "='" + e.value + "'" +
                 indexText(e.index);
        } else if constexpr (std::is_same_v<E, pe::UnexpectedExtraValues>) {
          std::string text = "unexpectedExtraValues";
          // An extra value stores just the number of its argument, so it is wrapped as a whole
          // index to print like the others: 'a'#3.
          for (const pe::ExtraValue& value : e.values)
            text += " '" + std::string(value.text) + "'" + indexText(cairn::TokenIndex::whole(value.input));
          return text;
        } else if constexpr (std::is_same_v<E, pe::DuplicateExclusiveValues>) {
          return "duplicateExclusiveValues";
        } else if constexpr (std::is_same_v<E, pe::NoValue>) {
          return "noValue " + e.key;
        } else if constexpr (std::is_same_v<E, pe::UnableToParseValue>) {
          // A positional value has no option name. The name and its blank are then left out, as in
          // "first 'x'#0".
          return "unableToParseValue " + e.key + (e.name ? " " + spelledName(*e.name) : std::string()) +
                 " '" + e.value + "'" + originText(e.origin) + ": " + e.error.value_or("(none)");
        } else if constexpr (std::is_same_v<E, pe::ValidationRejected>) {
          return "validationRejected " + e.message;
        } else if constexpr (std::is_same_v<E, pe::NoArguments>) {
          // The wrapped failure is printed by a recursive call, giving for example
          // "noArguments(noValue name)". Without one the brackets stay empty.
          return "noArguments(" + (e.inner ? errorText(*e.inner) : std::string()) + ")";
        } else if constexpr (std::is_same_v<E, pe::VersionRequested>) {
          return "versionRequested";
        } else if constexpr (std::is_same_v<E, pe::DumpHelpRequested>) {
          return "dumpHelpRequested";
        } else if constexpr (std::is_same_v<E, pe::NotImplemented>) {
          return "notImplemented";
        } else if constexpr (std::is_same_v<E, pe::InvalidState>) {
          return "invalidState";
        } else {
          // The fallback for what no branch above names. A kind added to the variant needs its own
          // branch, or it prints as this one.
          return "missingSubcommand";
        }
      },
      error.kind);
}

// An instance: its path and values ("tool sub name='a'"). A help request: "help: <path>" or
// "hidden help: <path>". Another outcome: the failure and its data, then " @ " and the path in force.
inline std::string summary(const cairn::ParseResult& result, bool withDefaults = true) {
  // Help is looked for before the general case, because errorText would word it as a failure. The
  // path must not be empty: its last node is the command in force, and toolPath spells the names
  // that lead to it.
  if (const auto* outcome = std::get_if<cairn::ParseOutcome>(&result)) {
    if (const auto* help = outcome->error.as<cairn::parse_error::HelpRequested>())
      return (help->level == cairn::Visibility::Default ? "help: " : "hidden help: ") +
             cairn::toolPath(*outcome->path.back());
    return errorText(outcome->error) + " @ " + cairn::toolPath(*outcome->path.back());
  }
  // With the outcome ruled out, the result must be an instance; std::get would throw on anything
  // else.
  const auto& instance = std::get<cairn::CommandInstance>(result);
  return cairn::toolPath(*instance.path.back()) + valuesText(instance.values, withDefaults);
}

using testing_support::treeOf;

} // namespace parse_test
