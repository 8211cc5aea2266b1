// The JSON help dump: command, argument, name and completion objects with every empty value left
// out, keys in ascending order, pretty-printed.
#include "cli/dump/json_dump.hpp"

#include <exception>
#include <optional>
#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

#include "cli/dump/describe.hpp"

namespace cli {
namespace {

using nlohmann::json;

std::string_view kindText(ArgumentKind kind) {
  switch (kind) {
  case ArgumentKind::Positional:
    return "positional";
  case ArgumentKind::Option:
    return "option";
  case ArgumentKind::Flag:
    return "flag";
  }
  return "option";
}

std::string_view strategyText(ParsingStrategy strategy) {
  switch (strategy) {
  case ParsingStrategy::Default:
    return "default";
  case ParsingStrategy::ScanningForValue:
    return "scanningForValue";
  case ParsingStrategy::Unconditional:
    return "unconditional";
  case ParsingStrategy::UpToNextOption:
    return "upToNextOption";
  case ParsingStrategy::AllRemainingInput:
    return "allRemainingInput";
  case ParsingStrategy::PostTerminator:
    return "postTerminator";
  case ParsingStrategy::AllUnrecognized:
    return "allUnrecognized";
  }
  return "default";
}

std::string_view nameKindText(ArgumentName::Kind kind) {
  switch (kind) {
  case ArgumentName::Kind::Long:
    return "long";
  case ArgumentName::Kind::Short:
    return "short";
  case ArgumentName::Kind::LongWithSingleDash:
    return "longWithSingleDash";
  }
  return "long";
}

json nameObject(const ArgumentName& name) {
  return json{{"kind", nameKindText(name.kind)}, {"name", name.text}};
}

json textArray(std::span<const std::string_view> texts) {
  json array = json::array();
  for (std::string_view text : texts)
    array.push_back(text);
  return array;
}

// None for the default completion, which the document leaves out.
std::optional<json> completionObject(const CompletionKind& completion) {
  using Kind = CompletionKind::Kind;
  switch (completion.kind) {
  case Kind::None:
    return std::nullopt;
  case Kind::List:
    return json{{"list", {{"values", textArray(completion.values)}}}};
  case Kind::File:
    return json{{"file", {{"extensions", textArray(completion.values)}}}};
  case Kind::Directory:
    return json{{"directory", json::object()}};
  case Kind::ShellCommand:
    return json{{"shellCommand", {{"command", completion.command}}}};
  case Kind::Custom:
    return json{{"custom", json::object()}};
  case Kind::CustomAsync:
    return json{{"customAsync", json::object()}};
  case Kind::CustomDeprecated:
    return json{{"customDeprecated", json::object()}};
  }
  return std::nullopt;
}

void putText(json& object, const char* key, const std::string& text) {
  if (!text.empty()) object[key] = text;
}

json argumentObject(const ArgumentDescription& argument) {
  json object = json::object();
  object["kind"] = kindText(argument.kind);
  object["shouldDisplay"] = argument.shouldDisplay;
  putText(object, "sectionTitle", argument.sectionTitle);
  object["isOptional"] = argument.isOptional;
  object["isRepeating"] = argument.isRepeating;
  object["parsingStrategy"] = strategyText(argument.parsingStrategy);
  if (!argument.names.empty()) {
    json names = json::array();
    for (const ArgumentName& name : argument.names)
      names.push_back(nameObject(name));
    object["names"] = std::move(names);
  }
  if (argument.preferredName) object["preferredName"] = nameObject(*argument.preferredName);
  putText(object, "valueName", argument.valueName);
  if (argument.defaultValue) putText(object, "defaultValue", *argument.defaultValue);
  if (!argument.allValues.empty()) object["allValues"] = argument.allValues;
  if (!argument.allValueDescriptions.empty()) {
    json descriptions = json::object();
    for (const auto& [value, text] : argument.allValueDescriptions)
      descriptions[value] = text;
    object["allValueDescriptions"] = std::move(descriptions);
  }
  if (std::optional<json> completion = completionObject(argument.completionKind))
    object["completionKind"] = std::move(*completion);
  putText(object, "abstract", argument.abstract);
  putText(object, "discussion", argument.discussion);
  return object;
}

json commandObject(const CommandDescription& command) {
  json object = json::object();
  if (!command.superCommands.empty()) object["superCommands"] = command.superCommands;
  object["shouldDisplay"] = command.shouldDisplay;
  object["commandName"] = command.commandName;
  putText(object, "abstract", command.abstract);
  putText(object, "discussion", command.discussion);
  if (command.defaultSubcommand) putText(object, "defaultSubcommand", *command.defaultSubcommand);
  if (!command.subcommands.empty()) {
    json subcommands = json::array();
    for (const CommandDescription& subcommand : command.subcommands)
      subcommands.push_back(commandObject(subcommand));
    object["subcommands"] = std::move(subcommands);
  }
  if (!command.arguments.empty()) {
    json arguments = json::array();
    for (const ArgumentDescription& argument : command.arguments)
      arguments.push_back(argumentObject(argument));
    object["arguments"] = std::move(arguments);
  }
  return object;
}

} // namespace

std::string renderHelpDump(const CommandNode& command) {
  // The document is built from values that cannot fail, but allocation can; the exit routine
  // then writes nothing, as for any document that cannot be produced.
  try {
    json document = {{"serializationVersion", 0}, {"command", commandObject(describeTopCommand(command))}};
    // Invalid UTF-8 in a text is replaced rather than thrown on.
    return document.dump(2, ' ', false, json::error_handler_t::replace);
  } catch (const std::exception&) {
    return {};
  }
}

} // namespace cli
