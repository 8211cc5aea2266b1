#include "cli/completion/completion_script.hpp"

#include <cstddef>

#include "cairn/command.hpp"

namespace cairn {
namespace {

// What a script takes at most, roughly: its shared functions, then a part for each displayed
// command and for each of its arguments (the built-in flags included). The bytes are counted from
// the declarations, without resolving a node.
struct ScriptSize {
  std::size_t shared;
  std::size_t perCommand;
  std::size_t perArgument;
};

constexpr std::size_t kKiB = 1024;

constexpr ScriptSize scriptSize(Shell shell) {
  switch (shell) {
  case Shell::Bash:
    return {8 * kKiB, 128, 96};
  case Shell::Zsh:
    return {4 * kKiB, 128, 128};
  case Shell::Fish:
    return {4 * kKiB, 128, 224};
  }
  return {8 * kKiB, 128, 224};
}

// The built-in flags of a command: help, and version when there is one.
constexpr std::size_t kBuiltInFlags = 3;

std::size_t estimatedSize(const CommandSpec& command, const ScriptSize& size) {
  std::size_t bytes = size.perCommand + size.perArgument * (command.arguments.size() + kBuiltInFlags);
  forEachDeclaredChild(command, [&](const CommandSpec& child, std::size_t) {
    if (child.shouldDisplay) bytes += estimatedSize(child, size);
    return true;
  });
  return bytes;
}

} // namespace

void appendCompletionScript(std::string& out, Shell shell, const CommandNode& root) {
  // Room for the whole script, so that the text is never moved while it grows: a move copies all
  // that was written. An estimate too large costs address space, never pages: the room beyond
  // the text is not written. One byte more is the line feed that follows the script.
  const ScriptSize size = scriptSize(shell);
  out.reserve(out.size() + size.shared + estimatedSize(*root.declaration, size) + 1);
  switch (shell) {
  case Shell::Bash:
    appendBashScript(out, root);
    return;
  case Shell::Zsh:
    appendZshScript(out, root);
    return;
  case Shell::Fish:
    appendFishScript(out, root);
    return;
  }
}

std::string completionScript(Shell shell, const CommandNode& root) {
  std::string script;
  appendCompletionScript(script, shell, root);
  return script;
}

} // namespace cairn
