#include "cli/completion/script_common.hpp"

#include <algorithm>

#include "cli/model/built_ins.hpp"
#include "cli/model/naming.hpp"
#include "cli/text/strings.hpp"

namespace cli::detail {
namespace {

bool isAsciiAlphanumeric(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string replaceAll(std::string_view text, char from, std::string_view to) {
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    if (c == from)
      result += to;
    else
      result += c;
  }
  return result;
}

std::string backslashBefore(std::string_view text, std::string_view characters) {
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    if (characters.find(c) != std::string_view::npos) result += '\\';
    result += c;
  }
  return result;
}

} // namespace

bool isPlainName(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return isAsciiAlphanumeric(c) || c == '.' || c == '_' || c == '-';
  });
}

bool isPlainWord(std::string_view text) {
  // "=" and "~" are left out: zsh expands a word that starts with either.
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return isAsciiAlphanumeric(c) || std::string_view("._-@:,+/").find(c) != std::string_view::npos;
  });
}

std::string functionNamePart(std::string_view name) {
  if (isPlainName(name)) return std::string(name);
  // "@" never occurs in a plain name, so an encoded name cannot meet a plain one.
  return "@" + text::hexBytes(name);
}

std::string scriptPrefix(const CommandDescription& root) {
  return "__" + functionNamePart(root.commandName);
}

std::string commandFunctionName(const CommandDescription& command) {
  std::string name;
  for (const std::string& part : commandWords(command))
    name += "_" + functionNamePart(part);
  return name;
}

std::string shellQuote(std::string_view text) {
  return replaceAll(text, '\'', "'\\''");
}

std::string fishQuote(std::string_view text) {
  return replaceAll(replaceAll(text, '\\', "\\\\"), '\'', "\\'");
}

std::string zshEscape(std::string_view text) {
  return shellQuote(backslashBefore(text, ":\\[]"));
}

std::string zshEscapeSubcommandName(std::string_view text) {
  return shellQuote(backslashBefore(text, ":\\"));
}

std::string shellWord(std::string_view text) {
  if (isPlainWord(text)) return std::string(text);
  return shellNewlines("'" + shellQuote(text) + "'");
}

std::string shellNewlines(std::string_view text) {
  return replaceAll(text, '\n', "'$'\\n''");
}

std::string fishWord(std::string_view text) {
  if (isPlainWord(text)) return std::string(text);
  return fishNewlines("'" + fishQuote(text) + "'");
}

std::string fishNewlines(std::string_view text) {
  return replaceAll(text, '\n', "'\\n'");
}

std::string withScriptPrefix(std::string_view text, const std::string& prefix) {
  static constexpr std::string_view kPlaceholder = "%PREFIX%";
  std::string result;
  std::size_t start = 0;
  while (true) {
    std::size_t at = text.find(kPlaceholder, start);
    result += text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
    if (at == std::string_view::npos) break;
    result += prefix;
    start = at + kPlaceholder.size();
  }
  return result;
}

std::vector<std::string> callbackWords(const CommandDescription& command, std::size_t argumentIndex) {
  std::vector<std::string> words = {std::string(kCompletionMarker)};
  for (std::size_t i = 1; i < command.superCommands.size(); ++i)
    words.push_back(command.superCommands[i]);
  if (!command.superCommands.empty()) words.push_back(command.commandName);
  words.emplace_back("--");

  const ArgumentDescription& argument = command.arguments[argumentIndex];
  if (argument.preferredName) {
    words.push_back(spelledName(*argument.preferredName));
  } else if (argument.kind == ArgumentKind::Positional) {
    auto isPositional = [](const ArgumentDescription& a) { return a.kind == ArgumentKind::Positional; };
    auto before =
        std::count_if(command.arguments.begin(),
                      command.arguments.begin() + static_cast<std::ptrdiff_t>(argumentIndex), isPositional);
    words.push_back("positional@" + std::to_string(before));
  } else {
    words.emplace_back("---");
  }
  return words;
}

std::vector<const CommandDescription*> displayedSubcommands(const CommandDescription& command) {
  std::vector<const CommandDescription*> result;
  for (const CommandDescription& subcommand : command.subcommands)
    if (subcommand.shouldDisplay) result.push_back(&subcommand);
  return result;
}

std::vector<const ArgumentDescription*> displayedArguments(const CommandDescription& command) {
  std::vector<const ArgumentDescription*> result;
  for (const ArgumentDescription& argument : command.arguments)
    if (argument.shouldDisplay) result.push_back(&argument);
  return result;
}

std::size_t positionalCount(const CommandDescription& command) {
  return static_cast<std::size_t>(
      std::count_if(command.arguments.begin(), command.arguments.end(),
                    [](const ArgumentDescription& a) { return a.kind == ArgumentKind::Positional; }));
}

} // namespace cli::detail
