// Usage string: the tool path followed by the synopses of a command's visible arguments.
#include "cli/help/usage.hpp"

#include <cstddef>
#include <string_view>
#include <vector>

#include "cli/text/strings.hpp"

namespace cli {
namespace {

constexpr std::size_t kMaxListedArguments = 12;

void appendSynopses(std::string& out, const ArgumentNodes& arguments) {
  bool first = true;
  for (const ArgumentNode* argument : arguments) {
    if (!first) out += ' ';
    first = false;
    argument->appendSynopsis(out);
  }
}

} // namespace

std::string usageString(const CommandNode& command, Visibility level) {
  if (command.declaration->usage) return std::string(*command.declaration->usage);

  const ArgumentNodes& visible = command.visible(level);

  std::string usage = toolPath(command);
  if (!visible.empty() && visible.size() <= kMaxListedArguments) {
    usage += ' ';
    appendSynopses(usage, visible);
  } else if (visible.size() > kMaxListedArguments) {
    // Too many to list: only what the command line must or may give by position stays.
    ArgumentNodes kept;
    for (const ArgumentNode* argument : visible)
      if (argument->kind() == ArgumentKind::Positional || !argument->mayBeLeftOut) kept.push_back(argument);
    if (!kept.empty() && kept.size() <= kMaxListedArguments) {
      usage += " [<options>] ";
      appendSynopses(usage, kept);
    } else {
      usage += " <options>";
    }
  }
  if (command.hasChildren()) {
    if (usage.empty() || usage.back() != ' ') usage += ' ';
    usage += "<subcommand>";
  }
  return usage;
}

} // namespace cli
