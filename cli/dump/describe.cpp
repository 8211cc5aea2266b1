// Command descriptions: a command path with its arguments, the version and help flags in force on
// it, and its subcommands, recursively.
#include "cli/dump/describe.hpp"

#include <algorithm>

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
  description.names = argumentNames(argument);
  description.preferredName = preferredName(description.names);
  description.valueName = valueName(argument);
  if (argument.defaultValue) description.defaultValue = std::string(*argument.defaultValue);
  for (std::string_view value : argument.allValues) description.allValues.emplace_back(value);
  for (const ValueDescription& value : argument.allValueDescriptions)
    description.allValueDescriptions.emplace_back(std::string(value.value), std::string(value.description));
  description.completionKind = argument.completion;
  description.abstract = std::string(argument.abstract);
  description.discussion = std::string(argument.discussion);
  return description;
}

// The version and help flags: optional, single, default visibility and strategy, and named
// after their first name that is not short, like any flag without a declared value name.
ArgumentDescription builtInFlag(std::vector<ArgumentName> names, std::string abstract) {
  ArgumentDescription description;
  description.kind = ArgumentKind::Flag;
  description.isOptional = true;
  description.preferredName = preferredName(names);
  if (description.preferredName) description.valueName = description.preferredName->text;
  description.names = std::move(names);
  description.abstract = std::move(abstract);
  return description;
}

bool pathHasVersion(const CommandPath& path) {
  return std::any_of(path.begin(), path.end(), [](const CommandSpec* command) { return !command->version.empty(); });
}

} // namespace

CommandDescription describeCommand(const CommandPath& path) {
  CommandDescription description;
  if (path.empty()) return description;
  const CommandSpec& command = *path.back();

  for (std::size_t i = 0; i + 1 < path.size(); ++i) description.superCommands.push_back(commandName(*path[i]));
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

  for (const ArgumentSpec& argument : command.arguments) description.arguments.push_back(describeArgument(argument));
  if (pathHasVersion(path))
    description.arguments.push_back(builtInFlag({ArgumentName::longName("version")}, "Show the version."));
  std::vector<ArgumentName> helpNames = effectiveHelpNames(path, Visibility::Default);
  if (!helpNames.empty())
    description.arguments.push_back(builtInFlag(std::move(helpNames), "Show help information."));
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
