// The fish completion script: five shared functions, a condition function that walks the command
// tree, and one `complete` line per displayed argument and subcommand.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/completion/completion_script.hpp"
#include "cli/completion/script_common.hpp"
#include "cli/model/naming.hpp"
#include "cli/text/strings.hpp"

namespace cli {
namespace {

using detail::fishNewlines;
using detail::fishQuote;
using text::join;

// The shared functions before the condition function's case blocks, between them, and after
// them, with %PREFIX% standing for the script prefix.
constexpr std::string_view kConditionStart =
    R"SH(function %PREFIX%_should_offer_completions_for -a expected_commands -a expected_positional_index
    set -l unparsed_tokens (%PREFIX%_tokens -pc)
    set -l positional_index 0
    set -l commands

    switch $unparsed_tokens[1]
)SH";

constexpr std::string_view kConditionEnd = R"SH(
    end

    test "$commands" = "$expected_commands" \
        -a \( -z "$expected_positional_index" -o "$expected_positional_index" = "$positional_index" \)
end

function %PREFIX%_tokens
    if test (string replace -r -- '\\..*' '' "$FISH_VERSION") -gt 3
        commandline --tokens-raw $argv
    else
        commandline -o $argv
    end
end

function %PREFIX%_parse_subcommand -S
    argparse -s r -- $argv
    set -l repeats false
    set -q _flag_r; and set repeats true
    set -l positional_count $argv[1]
    set -l option_specs $argv[2..-1]

    set -a commands $unparsed_tokens[1]
    set -e unparsed_tokens[1]

    set positional_index 0

    while true
        # An option that the command does not know, or one that lacks its value, ends the walk:
        # the line is being completed inside this command.
        argparse -sn "$commands" $option_specs -- $unparsed_tokens 2> /dev/null
        or return
        set unparsed_tokens $argv
        set positional_index (math $positional_index + 1)
        if test (count $unparsed_tokens) -eq 0
            return
        end
        if test $repeats = false -a $positional_index -gt $positional_count
            return
        end
        set -e unparsed_tokens[1]
    end
end

function %PREFIX%_complete_directories
    set -l token (commandline -t)
    string match -- '*/' $token
    set -l subdirectories $token*/
    printf '%s\n' $subdirectories
end

function %PREFIX%_custom_completion
    set -x CLI_SHELL fish
    set -x CLI_SHELL_VERSION $FISH_VERSION

    set -l tokens (%PREFIX%_tokens -p)
    set -l current (%PREFIX%_tokens -t)
    if test -z "$current"
        set -l index (count (%PREFIX%_tokens -pc))
        set tokens $tokens[1..$index] \'\' $tokens[(math $index + 1)..-1]
    end

    command $tokens[1] $argv $tokens
end
)SH";

// `text` between single quotes, as literal text.
std::string quoted(std::string_view text) {
  return fishNewlines("'" + fishQuote(text) + "'");
}

// A command name as a `case` label: `case` reads its argument as a wildcard pattern even inside
// quotes, so "*", "?" and "\" get a backslash of their own before the quoting.
std::string caseLabel(std::string_view name) {
  std::string pattern;
  for (char c : name) {
    if (c == '*' || c == '?' || c == '\\') pattern += '\\';
    pattern += c;
  }
  return quoted(pattern);
}

// The arguments that get `complete` lines and option specs: displayed, with a name or a
// completion kind.
std::vector<const ArgumentDescription*> filteredArguments(const CommandDescription& command) {
  std::vector<const ArgumentDescription*> result;
  for (const ArgumentDescription* argument : detail::displayedArguments(command))
    if (!argument->names.empty() || argument->completionKind.kind != CompletionKind::Kind::None)
      result.push_back(argument);
  return result;
}

// How `argparse` learns an option: "h/help", "help", "h", with "=" for an option. Empty for an
// argument with neither a short nor a long name.
std::string optionSpec(const ArgumentDescription& argument) {
  const ArgumentName* shortName = nullptr;
  const ArgumentName* longName = nullptr;
  for (const ArgumentName& name : argument.names) {
    if (name.kind == ArgumentName::Kind::Short && shortName == nullptr) shortName = &name;
    if (name.kind == ArgumentName::Kind::Long && longName == nullptr) longName = &name;
  }
  std::string form;
  if (shortName != nullptr && longName != nullptr)
    form = shortName->text + "/" + longName->text;
  else if (shortName != nullptr)
    form = shortName->text;
  else if (longName != nullptr)
    form = longName->text;
  else
    return "";
  if (argument.kind == ArgumentKind::Option) form += "=";
  return form;
}

void appendCaseBlock(std::string& out, const CommandDescription& command, const std::string& prefix) {
  std::string block = "case " + caseLabel(command.commandName) + "\n";
  std::size_t positionals = detail::positionalCount(command);
  bool anyRepeats = false;
  for (const ArgumentDescription& argument : command.arguments)
    anyRepeats = anyRepeats || (argument.kind == ArgumentKind::Positional && argument.isRepeating);
  std::vector<std::string> specs;
  for (const ArgumentDescription* argument : filteredArguments(command)) {
    std::string form = optionSpec(*argument);
    if (!form.empty()) specs.push_back(quoted(form));
  }
  block += "    " + prefix + "_parse_subcommand " + (anyRepeats ? "-r " : "") + std::to_string(positionals) +
           " " + join(specs, " ") + "\n";
  const std::vector<const CommandDescription*> subcommands = detail::displayedSubcommands(command);
  if (!subcommands.empty()) {
    block += "    switch $unparsed_tokens[1]\n";
    std::string inner;
    for (const CommandDescription* subcommand : subcommands)
      appendCaseBlock(inner, *subcommand, prefix);
    block += inner;
    block += "    end\n";
  }
  // Every newline of the tree's texts is written as an escape, so indenting cannot reach inside
  // a quoted text.
  out += text::indentLines(block.substr(0, block.size() - 1), 4) + "\n";
}

// fish code that evaluates to the literal words `words`.
std::string fishWords(const std::vector<std::string>& words) {
  std::vector<std::string> result;
  result.reserve(words.size());
  for (const std::string& word : words)
    result.push_back(detail::fishWord(word));
  return join(result, " ");
}

// The value token of an argument's completion kind; empty for a flag of the kind none.
std::string valueToken(const CommandDescription& command, std::size_t argumentIndex,
                       const std::string& prefix) {
  const ArgumentDescription& argument = command.arguments[argumentIndex];
  const CompletionKind& completion = argument.completionKind;
  const std::string x = argument.kind == ArgumentKind::Positional ? "" : "r";
  // The text after -a is fish code, run when the completion is computed.
  auto code = [](const std::string& text) { return fishNewlines("'" + fishQuote(text) + "'"); };
  switch (completion.kind) {
  case CompletionKind::Kind::None:
    return argument.kind == ArgumentKind::Flag ? "" : "-" + x + "fka ''";
  case CompletionKind::Kind::List: {
    std::vector<std::string> values(completion.values.begin(), completion.values.end());
    return "-" + x + "fka " + code(fishWords(values));
  }
  case CompletionKind::Kind::File: {
    if (completion.values.empty()) return "-" + x + "F";
    std::string listing;
    const std::string directory = "(string replace -r -- '[^/]*$' '' (commandline -t))";
    if (completion.values.size() == 1) {
      listing = "set -l files " + directory + "*.'" + fishQuote(completion.values.front()) + "'";
    } else {
      std::vector<std::string> extensions;
      for (std::string_view extension : completion.values)
        extensions.push_back("'" + fishQuote(extension) + "'");
      listing = "set -l exts " + join(extensions, " ") + "; set -l files " + directory + "*.$exts";
    }
    listing += "; printf '%s\\n' $files; __fish_complete_directories (commandline -t)";
    return "-" + x + "fa " + code("(" + listing + ")");
  }
  case CompletionKind::Kind::Directory:
    return "-" + x + "fa '(" + prefix + "_complete_directories)'";
  case CompletionKind::Kind::ShellCommand:
    return "-" + x + "fka " + code("(" + std::string(completion.command) + ")");
  case CompletionKind::Kind::Custom:
  case CompletionKind::Kind::CustomAsync:
    return "-" + x + "fka " +
           code("(" + prefix + "_custom_completion " +
                fishWords(detail::callbackWords(command, argumentIndex)) + " (count (" + prefix +
                "_tokens -pc)) (" + prefix + "_tokens -tC))");
  case CompletionKind::Kind::CustomDeprecated:
    return "-" + x + "fka " +
           code("(" + prefix + "_custom_completion " +
                fishWords(detail::callbackWords(command, argumentIndex)) + ")");
  }
  return "";
}

// The command path as the condition function's first argument: a double-quoted text inside the
// single-quoted condition.
std::string conditionPath(const CommandDescription& command) {
  std::string path;
  for (const std::string& name : commandWords(command)) {
    if (!path.empty()) path += ' ';
    for (char c : name) {
      if (c == '\\' || c == '"' || c == '$') path += '\\';
      path += c;
    }
  }
  return fishNewlines(fishQuote(path));
}

void appendCompleteLines(std::vector<std::string>& lines, const CommandDescription& command,
                         const std::string& root, const std::string& prefix) {
  const std::string base = "complete -c " + quoted(root) + " -n '" + prefix +
                           "_should_offer_completions_for \"" + conditionPath(command) + "\"";
  const std::vector<const ArgumentDescription*> arguments = filteredArguments(command);
  std::size_t positionalNumber = 0;
  for (const ArgumentDescription* argument : arguments) {
    std::string line = base;
    if (argument->kind == ArgumentKind::Positional) line += " " + std::to_string(++positionalNumber);
    line += "'";
    std::vector<std::string> tokens;
    for (const ArgumentName& name : argument->names) {
      const char* option = name.kind == ArgumentName::Kind::Long    ? "-l "
                           : name.kind == ArgumentName::Kind::Short ? "-s "
                                                                    : "-o ";
      tokens.push_back(option + quoted(name.text));
    }
    if (!argument->names.empty() && !argument->abstract.empty())
      tokens.push_back("-d " + quoted(argument->abstract));
    auto index = static_cast<std::size_t>(argument - command.arguments.data());
    std::string value = valueToken(command, index, prefix);
    if (!value.empty()) tokens.push_back(value);
    lines.push_back(line + " " + join(tokens, " "));
  }
  const std::vector<const CommandDescription*> subcommands = detail::displayedSubcommands(command);
  for (const CommandDescription* subcommand : subcommands) {
    lines.push_back(base + " " + std::to_string(positionalNumber + 1) + "' -fa " +
                    quoted(detail::fishWord(subcommand->commandName)) + " -d " +
                    quoted(subcommand->abstract));
  }
  for (const CommandDescription* subcommand : subcommands)
    appendCompleteLines(lines, *subcommand, root, prefix);
}

} // namespace

std::string fishScript(const CommandDescription& root) {
  const std::string prefix = detail::scriptPrefix(root);
  std::string out = detail::withScriptPrefix(kConditionStart, prefix);
  appendCaseBlock(out, root, prefix);
  out.pop_back();
  out += detail::withScriptPrefix(kConditionEnd, prefix);
  out += "\n";
  std::vector<std::string> lines = {"complete -c " + quoted(root.commandName) + " -f"};
  appendCompleteLines(lines, root, root.commandName, prefix);
  out += join(lines, "\n");
  return out;
}

} // namespace cli
