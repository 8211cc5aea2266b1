// Usage string: the tool path followed by the synopses of a command's visible arguments.
#include "cli/help/usage.hpp"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "cli/text/strings.hpp"

namespace cairn {
namespace {

constexpr std::size_t kMaxListedArguments = 12;

// What the command line must or may give by position: kept when there are too many to list.
bool isKeptInShortUsage(const ArgumentNode* argument) {
  return argument->kind() == ArgumentKind::Positional || !argument->mayBeLeftOut;
}

template <typename Keep> void appendSynopses(std::string& out, const ArgumentNodes& arguments, Keep keep) {
  bool first = true;
  for (const ArgumentNode* argument : arguments) {
    if (!keep(argument)) continue;
    if (!first) out += ' ';
    first = false;
    argument->appendSynopsis(out);
  }
}

} // namespace

void appendUsage(std::string& out, const CommandNode& command, Visibility level) {
  if (command.declaration->usage) {
    out += *command.declaration->usage;
    return;
  }

  const ArgumentNodes& visible = command.visible(level);
  const std::size_t start = out.size();
  appendToolPath(out, command);
  if (!visible.empty() && visible.size() <= kMaxListedArguments) {
    out += ' ';
    appendSynopses(out, visible, [](const ArgumentNode*) { return true; });
  } else if (visible.size() > kMaxListedArguments) {
    const auto kept =
        static_cast<std::size_t>(std::count_if(visible.begin(), visible.end(), isKeptInShortUsage));
    if (kept > 0 && kept <= kMaxListedArguments) {
      out += " [<options>] ";
      appendSynopses(out, visible, isKeptInShortUsage);
    } else {
      out += " <options>";
    }
  }
  if (command.hasChildren()) {
    if (out.size() == start || out.back() != ' ') out += ' ';
    out += "<subcommand>";
  }
}

std::string usageString(const CommandNode& command, Visibility level) {
  std::string usage;
  appendUsage(usage, command, level);
  return usage;
}

bool appendUsageLine(std::string& out, std::string_view opening, const CommandNode& command,
                     Visibility level) {
  const std::size_t start = out.size();
  out += opening;
  const std::size_t usageStart = out.size();
  appendUsage(out, command, level);
  if (out.size() == usageStart) {
    out.resize(start);
    return false;
  }
  // A usage of several lines (a declared one, say) hangs under its first line.
  if (std::string_view(out).substr(usageStart).find('\n') != std::string_view::npos) {
    const std::string usage = out.substr(usageStart);
    out.resize(usageStart);
    text::appendHangingIndent(out, usage, kUsageIndent);
  }
  return true;
}

} // namespace cairn
