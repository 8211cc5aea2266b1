// Command descriptions: a command path with its arguments, the version and help flags in force on
// it, and its subcommands, recursively.
#include "cli/dump/describe.hpp"

#include <algorithm>

#include "cli/model/built_ins.hpp"
#include "cli/model/command_view.hpp"
#include "cli/model/naming.hpp"
#include "cli/model/parse_tree.hpp"

namespace cli {
namespace {

ArgumentDescription describeArgument(const ArgumentSpec& argument) {
  ArgumentDescription description;
  description.kind = argument.kind;
  description.shouldDisplay = argument.visibility == Visibility::Default;
  description.sectionTitle = std::string(argument.sectionTitle);
  description.isOptional = argument.isOptional;
  description.isRepeating = argument.isRepeating;
  description.parsingStrategy = argument.parsingStrategy;
  const ArgumentView& view = argumentView(argument);
  description.names = view.names;
  description.preferredName = view.preferredName;
  description.valueName = view.valueName;
  if (argument.defaultValue) description.defaultValue = std::string(*argument.defaultValue);
  for (std::string_view value : argument.allValues)
    description.allValues.emplace_back(value);
  for (const ValueDescription& value : argument.allValueDescriptions)
    description.allValueDescriptions.emplace_back(std::string(value.value), std::string(value.description));
  description.completionKind = argument.completion;
  description.abstract = std::string(argument.abstract);
  description.discussion = std::string(argument.discussion);
  return description;
}

// The version and help flags: optional, single, default visibility and strategy, and named
// after their first name that is not short, like any flag without a declared value name.
ArgumentDescription builtInFlagDescription(const BuiltInFlag& flag) {
  ArgumentDescription description;
  description.kind = ArgumentKind::Flag;
  description.isOptional = true;
  description.preferredName = preferredName(flag.names);
  if (description.preferredName) description.valueName = description.preferredName->text;
  description.names = flag.names;
  description.abstract = std::string(flag.abstract);
  return description;
}

} // namespace

std::vector<std::string> commandWords(const CommandDescription& command) {
  std::vector<std::string> words = command.superCommands;
  words.push_back(command.commandName);
  return words;
}

std::vector<std::string> spelledNames(const ArgumentDescription& argument) {
  std::vector<std::string> names;
  names.reserve(argument.names.size());
  for (const ArgumentName& name : argument.names)
    names.push_back(spelledName(name));
  return names;
}

CommandDescription describeCommand(const CommandPath& path) {
  CommandDescription description;
  if (path.empty()) return description;
  const CommandSpec& command = *path.back();

  const std::vector<std::string_view> words = commandWords(path);
  description.superCommands.assign(words.begin(), words.end() - 1);
  description.shouldDisplay = command.shouldDisplay;
  description.commandName = commandName(command);
  description.abstract = std::string(command.abstract);
  description.discussion = std::string(command.discussion);
  if (command.defaultSubcommand) description.defaultSubcommand = commandName(*command.defaultSubcommand);

  for (const CommandSpec* child : declaredChildren(command)) {
    // A child that is already on the path would make the description endless.
    if (std::find(path.begin(), path.end(), child) != path.end()) continue;
    CommandPath childPath = path;
    childPath.push_back(child);
    description.subcommands.push_back(describeCommand(childPath));
  }

  for (const ArgumentSpec& argument : command.arguments)
    description.arguments.push_back(describeArgument(argument));
  for (const BuiltInFlag& flag : builtInFlags(path))
    description.arguments.push_back(builtInFlagDescription(flag));
  return description;
}

CommandDescription describeTopCommand(const CommandPath& path) {
  CommandDescription description = describeCommand(path);
  if (path.empty()) return description;
  CommandPath helpPath = path;
  helpPath.push_back(&kHelpSubcommand);
  description.subcommands.push_back(describeCommand(helpPath));
  return description;
}

} // namespace cli
