// Usage string: the tool path followed by the synopses of a command's visible arguments.
#include "cli/help/usage.hpp"

#include <cstddef>
#include <vector>

#include "cli/model/naming.hpp"

namespace cli {
namespace {

constexpr std::size_t kMaxListedArguments = 12;

void appendSynopses(std::string& out, const std::vector<const ArgumentSpec*>& arguments) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) out += ' ';
    out += argumentSynopsis(*arguments[i]);
  }
}

} // namespace

std::string usageString(const CommandPath& path, Visibility level) {
  const CommandSpec& command = *path.back();
  if (command.usage) return std::string(*command.usage);

  std::vector<const ArgumentSpec*> visible;
  for (const ArgumentSpec& argument : command.arguments)
    if (isVisibleAt(argument, level)) visible.push_back(&argument);

  std::string usage = toolPath(path);
  if (!visible.empty() && visible.size() <= kMaxListedArguments) {
    usage += ' ';
    appendSynopses(usage, visible);
  } else if (visible.size() > kMaxListedArguments) {
    // Too many to list: only what the command line must or may give by position stays.
    std::vector<const ArgumentSpec*> kept;
    for (const ArgumentSpec* argument : visible)
      if (argument->kind == ArgumentKind::Positional || !argument->isOptional) kept.push_back(argument);
    if (!kept.empty() && kept.size() <= kMaxListedArguments) {
      usage += " [<options>] ";
      appendSynopses(usage, kept);
    } else {
      usage += " <options>";
    }
  }
  if (hasDeclaredChildren(command)) {
    if (usage.empty() || usage.back() != ' ') usage += ' ';
    usage += "<subcommand>";
  }
  return usage;
}

} // namespace cli
