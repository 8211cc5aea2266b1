#include "cli/dump/man_page.hpp"

#include "cli/model/naming.hpp"

namespace cli {
namespace {

// Escapes text for roff: backslashes and hyphens, and a control character ("." or "'") at the
// start of a line, which roff would take as a request.
std::string roff(std::string_view text) {
  std::string out;
  bool lineStart = true;
  for (char c : text) {
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
    lineStart = c == '\n';
  }
  return out;
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string label(const ArgumentDescription& argument) {
  std::string text;
  if (argument.kind == ArgumentKind::Positional) return "<" + argument.valueName + ">";
  for (const ArgumentName& name : argument.names) {
    if (!text.empty()) text += ", ";
    text += spelledName(name);
  }
  if (argument.kind == ArgumentKind::Option) text += " <" + argument.valueName + ">";
  return text;
}

std::string commandPath(const CommandDescription& command) {
  std::string path;
  for (const std::string& name : command.superCommands) path += name + " ";
  return path + command.commandName;
}

void appendCommand(std::string& out, const CommandDescription& command, bool isRoot) {
  if (!isRoot) {
    out += ".SS " + roff(commandPath(command)) + "\n";
    if (!command.abstract.empty()) out += roff(command.abstract) + "\n";
  }
  if (!command.discussion.empty()) out += ".PP\n" + roff(command.discussion) + "\n";
  for (const ArgumentDescription& argument : command.arguments) {
    if (!argument.shouldDisplay) continue;
    out += ".TP\n.B " + roff(label(argument)) + "\n";
    out += roff(argument.abstract.empty() ? std::string_view(" ") : std::string_view(argument.abstract)) + "\n";
  }
}

void appendSubcommands(std::string& out, const CommandDescription& command) {
  for (const CommandDescription& sub : command.subcommands) {
    if (!sub.shouldDisplay) continue;
    appendCommand(out, sub, false);
    appendSubcommands(out, sub);
  }
}

} // namespace

std::string manPage(const CommandDescription& root, std::string_view section) {
  std::string out;
  out += ".TH " + roff(upper(root.commandName)) + " " + roff(section) + "\n";
  out += ".SH NAME\n" + roff(root.commandName);
  if (!root.abstract.empty()) out += " \\- " + roff(root.abstract);
  out += "\n.SH SYNOPSIS\n.B " + roff(root.commandName) + "\n";
  bool hasSubcommands = false;
  for (const CommandDescription& sub : root.subcommands) hasSubcommands = hasSubcommands || sub.shouldDisplay;
  if (hasSubcommands) out += ".I subcommand\n";
  out += "[options]\n.SH DESCRIPTION\n";
  out += roff(root.abstract.empty() ? root.commandName : root.abstract) + "\n";
  if (!root.arguments.empty()) out += ".SH OPTIONS\n";
  appendCommand(out, root, true);
  if (hasSubcommands) {
    out += ".SH SUBCOMMANDS\n";
    appendSubcommands(out, root);
  }
  return out;
}

} // namespace cli
