// Command descriptions: a command path with its arguments, the version and help flags in force on
// it, and its subcommands, recursively.
#include "cli/dump/describe.hpp"

#include <algorithm>

#include "cli/model/naming.hpp"

namespace cli {
namespace {

// Turns a command node into a tree of description values, depth first. describeCommand fills in
// one command, converts its declared arguments and its built-in flags with a helper for each, and
// calls itself for the children; describeTopCommand wraps that and adds help once, at the top.
// Hidden commands and arguments are kept with shouldDisplay false, so a reader that wants only
// displayed ones has to filter. The functions share no state and leave the nodes unchanged.
ArgumentDescription describeArgument(const ArgumentNode& node) {
  const ArgumentSpec& argument = *node.declaration;
  ArgumentDescription description;
  description.kind = argument.kind;
  description.shouldDisplay = argument.visibility == Visibility::Default;
  description.sectionTitle = std::string(argument.sectionTitle);
  description.isOptional = node.mayBeLeftOut;
  description.isRepeating = argument.isRepeating;
  description.parsingStrategy = argument.parsingStrategy;
  description.names = node.names;
  // With no preferred name the optional stays empty, which readers can tell from a name whose text
  // is empty.
  if (const ArgumentName* preferred = node.preferredName()) description.preferredName = *preferred;
  node.appendValueName(description.valueName);
  // An absent default stays nullopt, while a declared empty string becomes a present, empty value.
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
  // The kind has to be set because a new description starts as an Option; display, repetition and
  // strategy keep their initial values.
  description.kind = ArgumentKind::Flag;
  description.isOptional = true;
  if (const ArgumentName* preferred = preferredName(flag.names)) description.preferredName = *preferred;
  // A flag without names gets neither a preferred name nor a value name.
  if (description.preferredName) description.valueName = description.preferredName->text;
  description.names.assign(flag.names.begin(), flag.names.end());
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

CommandDescription describeCommand(const CommandNode& command) {
  const CommandSpec& declaration = *command.declaration;
  CommandDescription description;
  // The last word is the command itself, so words must not be empty. The words "tool", "remote",
  // "add" give the super commands "tool", "remote"; a root with one word gives none. commandWords
  // joins the two parts again.
  description.superCommands.assign(command.words.begin(), command.words.end() - 1);
  description.shouldDisplay = declaration.shouldDisplay;
  description.commandName = command.name;
  description.abstract = std::string(declaration.abstract);
  description.discussion = std::string(declaration.discussion);

  const std::span<const CommandNode* const> children = command.children();
  description.subcommands.reserve(children.size());
  for (const CommandNode* child : children) {
    // Skipped at every level, so that describeTopCommand can append help without listing it twice.
    if (child->isBuiltInHelp) continue;
    description.subcommands.push_back(describeCommand(*child));
  }
  // A default subcommand that is not a child is named all the same.
  if (declaration.defaultSubcommand)
    description.defaultSubcommand = commandName(*declaration.defaultSubcommand);

  // Declared arguments come first, then the built-in flags, and readers see them in that order.
  description.arguments.reserve(command.arguments.size() + command.builtInFlags.size());
  for (const ArgumentNode& argument : command.arguments)
    description.arguments.push_back(describeArgument(argument));
  for (const BuiltInFlag& flag : command.builtInFlags)
    description.arguments.push_back(builtInFlagDescription(flag));
  return description;
}

CommandDescription describeTopCommand(const CommandNode& command) {
  CommandDescription description = describeCommand(command);
  // This temporary node takes the command as its parent and lives until the return. The skip in
  // describeCommand tests children only, so help passed in directly is still described.
  const CommandNode help(kHelpSubcommand, &command);
  description.subcommands.push_back(describeCommand(help));
  return description;
}

} // namespace cli
