// The description of a command path: the data that the JSON help dump writes and that the
// completion-script generators read.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/model/tree.hpp"

namespace cli {

struct ArgumentDescription {
  ArgumentKind kind = ArgumentKind::Option;
  bool shouldDisplay = true; // true exactly for default visibility
  std::string sectionTitle;
  bool isOptional = false; // may be left out: declared so, a default value, or a flag
  bool isRepeating = false;
  ParsingStrategy parsingStrategy = ParsingStrategy::Default;
  std::vector<ArgumentName> names;
  std::optional<ArgumentName> preferredName;
  std::string valueName;
  std::optional<std::string> defaultValue;
  std::vector<std::string> allValues;
  std::vector<std::pair<std::string, std::string>> allValueDescriptions; // declaration order
  CompletionKind completionKind;
  std::string abstract;
  std::string discussion;
};

struct CommandDescription {
  std::vector<std::string> superCommands; // names of the commands above, root first
  bool shouldDisplay = true;
  std::string commandName;
  std::string abstract;
  std::string discussion;
  std::optional<std::string> defaultSubcommand;
  std::vector<CommandDescription> subcommands;
  std::vector<ArgumentDescription> arguments; // declared (every visibility), version, help flag
};

// The words that name a described command: its `superCommands`, then its `commandName`.
std::vector<std::string> commandWords(const CommandDescription& command);

// The written forms (`spelledName`) of the argument's names, in order: "-h", "--help".
std::vector<std::string> spelledNames(const ArgumentDescription& argument);

// The description of `command` and everything below it. The built-in `help` command is not among
// its subcommands.
CommandDescription describeCommand(const CommandNode& command);

// The top command object of the dump: `describeCommand(command)` with the built-in `help` command,
// described below `command`, appended to its subcommands.
CommandDescription describeTopCommand(const CommandNode& command);

} // namespace cli
