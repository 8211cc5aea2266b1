// Usage string: the tool path followed by the synopses of a command's visible arguments.
#include "cli/help/usage.hpp"

#include <cstddef>
#include <string_view>
#include <vector>

#include "cli/model/command_view.hpp"
#include "cli/model/naming.hpp"
#include "cli/text/strings.hpp"

namespace cli {
namespace {

constexpr std::size_t kMaxListedArguments = 12;

void appendSynopses(std::string& out, const std::vector<const ArgumentSpec*>& arguments) {
  std::vector<std::string_view> synopses;
  synopses.reserve(arguments.size());
  for (const ArgumentSpec* argument : arguments)
    synopses.emplace_back(argumentView(*argument).synopsis);
  out += text::join(synopses, " ");
}

} // namespace

std::string usageString(const CommandPath& path, Visibility level) {
  const CommandSpec& command = *path.back();
  if (command.usage) return std::string(*command.usage);

  const std::vector<const ArgumentSpec*>& visible = visibleArguments(command, level);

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
