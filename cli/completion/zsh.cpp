// The zsh completion file: three shared functions and one function per displayed command, each
// handing its argument descriptions to `_arguments`.
#include <algorithm>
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

using detail::shellQuote;
using detail::zshEscape;
using text::join;

// The shared functions, with %PREFIX% standing for the script prefix.
constexpr std::string_view kSharedFunctions = R"SH(%PREFIX%_complete() {
    local -ar non_empty_completions=("${@:#(|:*)}")
    local -ar empty_completions=("${(M)@:#(|:*)}")
    _describe -V '' non_empty_completions -- empty_completions -P "''"
}

%PREFIX%_custom_complete() {
    local -a completions
    completions=("${(@f)"$("${command_name}" "${@}" "${command_line[@]}")"}")
    # The last line is the blank line that the program adds for zsh.
    if [[ "${#completions[@]}" -gt 1 ]]; then
        %PREFIX%_complete "${(@)completions[1,-2]}"
    fi
}

%PREFIX%_cursor_index_in_current_word() {
    if [[ -z "${QIPREFIX}${IPREFIX}${PREFIX}" ]]; then
        printf 0
    else
        printf %s "${#${(z)LBUFFER}[-1]}"
    fi
}
)SH";

constexpr std::string_view kRootPreamble = R"SH(    emulate -RL zsh -G
    setopt extendedglob nullglob numericglobsort
    unsetopt aliases banghist

    local -xr CLI_SHELL=zsh
    local -x CLI_SHELL_VERSION
    CLI_SHELL_VERSION="$(builtin emulate zsh -c 'printf %s "${ZSH_VERSION}"')"
    local -r CLI_SHELL_VERSION

    local context state state_descr line
    local -A opt_args

    local -r command_name="${words[1]}"
    local -ar command_line=("${words[@]}")
    local -ir current_word_index="$((CURRENT - 1))"

)SH";

// The name of the array that holds the values of a `list` argument: "_" followed by "__" and the
// long name, "_" and another name, or the value name, each "-" replaced by "_". Any other character
// that a parameter name cannot hold is written as "_x" and its hexadecimal byte; a name already
// used in the function gets "_2", "_3" and so on, so no declaration meets a read-only twin.
std::string listVariableName(const ArgumentDescription& argument, std::vector<std::string>& used) {
  std::string base = "_";
  std::string_view source = argument.valueName;
  if (argument.preferredName) {
    base += argument.preferredName->kind == ArgumentName::Kind::Long ? "__" : "_";
    source = argument.preferredName->text;
  }
  for (char c : source) {
    if (c == '-' || c == '_') {
      base += '_';
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      base += c;
    } else {
      base += "_x" + text::hexBytes(std::string_view(&c, 1));
    }
  }
  // "_" alone is zsh's last-argument parameter.
  std::string name = base == "_" ? "_value" : base;
  for (int suffix = 2; std::find(used.begin(), used.end(), name) != used.end(); ++suffix)
    name = base + "_" + std::to_string(suffix);
  used.push_back(name);
  return name;
}

std::string callbackWordsText(const CommandDescription& command, std::size_t argumentIndex) {
  std::vector<std::string> words;
  for (const std::string& word : detail::callbackWords(command, argumentIndex))
    words.push_back(shellQuote(detail::shellWord(word)));
  return join(words, " ");
}

// Every character that a glob pattern would take as special gets a backslash, so that an
// extension matches only itself and never carries a glob qualifier.
std::string literalPattern(std::string_view text) {
  std::string result;
  for (char c : text) {
    if (std::string_view("*?[]<>()|^~#\\").find(c) != std::string_view::npos) result += '\\';
    result += c;
  }
  return result;
}

// The action of an `_arguments` entry, as it stands inside its single quotes.
std::string action(const CommandDescription& command, std::size_t argumentIndex, const std::string& prefix,
                   const std::string& listVariable) {
  const CompletionKind& completion = command.arguments[argumentIndex].completionKind;
  switch (completion.kind) {
  case CompletionKind::Kind::None:
    return "";
  case CompletionKind::Kind::List:
    return "{" + prefix + "_complete \"${" + listVariable + "[@]}\"}";
  case CompletionKind::Kind::File: {
    if (completion.values.empty()) return "_files";
    std::vector<std::string> patterns;
    // The patterns stand inside a second pair of quotes within the entry's.
    for (std::string_view extension : completion.values)
      patterns.push_back("*." + shellQuote(shellQuote(literalPattern(extension))));
    return "_files -g '\\''" + join(patterns, " ") + "'\\''";
  }
  case CompletionKind::Kind::Directory:
    return "_files -/";
  case CompletionKind::Kind::ShellCommand:
    return "{local -a list;list=(${(f)\"$(" + shellQuote(completion.command) +
           ")\"});_describe -V \"\" list}";
  case CompletionKind::Kind::Custom:
  case CompletionKind::Kind::CustomAsync:
    return "{" + prefix + "_custom_complete " + callbackWordsText(command, argumentIndex) +
           R"sh( "${current_word_index}" "$()sh" + prefix + "_cursor_index_in_current_word)\"}";
  case CompletionKind::Kind::CustomDeprecated:
    return "{" + prefix + "_custom_complete " + callbackWordsText(command, argumentIndex) + "}";
  }
  return "";
}

std::string argumentEntry(const CommandDescription& command, std::size_t argumentIndex,
                          const std::string& prefix, const std::string& listVariable) {
  const ArgumentDescription& argument = command.arguments[argumentIndex];
  std::vector<std::string> names;
  std::vector<std::string> braceItems;
  for (const std::string& name : spelledNames(argument)) {
    names.push_back(zshEscape(name));
    // Inside the braces the names stand outside the quotes: a plain one is taken as it is, any
    // other keeps its backslashes and its characters inside quotes of its own.
    braceItems.push_back(detail::isPlainName(name) ? name : "'" + zshEscape(name) + "'");
  }
  const std::string help = argument.abstract.empty() ? "" : "[" + zshEscape(argument.abstract) + "]";
  const bool repeats = argument.kind != ArgumentKind::Positional && argument.isRepeating &&
                       (argument.parsingStrategy == ParsingStrategy::Default ||
                        argument.parsingStrategy == ParsingStrategy::Unconditional);

  std::string entry;
  if (names.size() == 1) {
    entry = (repeats ? "*" : "") + names.front() + help;
  } else if (names.empty()) {
    entry = argument.isRepeating ? "*" : "";
  } else {
    entry = (repeats ? "*" : "(" + join(names, " ") + ")") + "'{" + join(braceItems, ",") + "}'" + help;
  }
  if (argument.kind != ArgumentKind::Flag)
    entry += ":" + zshEscape(argument.valueName) + ":" + action(command, argumentIndex, prefix, listVariable);
  return detail::shellNewlines("'" + entry + "'");
}

void appendCommandFunction(std::string& out, const CommandDescription& command, const std::string& prefix) {
  const bool isRoot = command.superCommands.empty();
  const std::string functionName = detail::commandFunctionName(command);
  const std::vector<const CommandDescription*> subcommands = detail::displayedSubcommands(command);

  out += functionName + "() {\n";
  if (isRoot) out += kRootPreamble;
  out += "    local -i ret=1\n";

  std::vector<std::string> usedNames;
  std::vector<std::string> specs;
  for (std::size_t i = 0; i < command.arguments.size(); ++i) {
    const ArgumentDescription& argument = command.arguments[i];
    if (!argument.shouldDisplay) continue;
    std::string listVariable;
    if (argument.completionKind.kind == CompletionKind::Kind::List) {
      listVariable = listVariableName(argument, usedNames);
      std::vector<std::string> values;
      // A value is written as `_describe` reads a candidate: its colons and backslashes escaped.
      for (std::string_view value : argument.completionKind.values)
        values.push_back(detail::shellNewlines("'" + detail::zshEscapeSubcommandName(value) + "'"));
      out += "    local -ar " + listVariable + "=(" + join(values, " ") + ")\n";
    }
    specs.push_back(argumentEntry(command, i, prefix, listVariable));
  }
  if (!subcommands.empty()) {
    specs.emplace_back("'(-): :->command'");
    specs.emplace_back("'(-)*:: :->arg'");
  }
  out += "    local -ar arg_specs=(\n";
  for (const std::string& entry : specs)
    out += "        " + entry + "\n";
  out += "    )\n";
  out += "    _arguments -w -s -S : \"${arg_specs[@]}\" && ret=0\n";

  if (!subcommands.empty()) {
    out += "    case \"${state}\" in\n";
    out += "    command)\n";
    out += "        local -ar subcommands=(\n";
    for (const CommandDescription* subcommand : subcommands)
      out += "            " +
             detail::shellNewlines("'" + detail::zshEscapeSubcommandName(subcommand->commandName) + ":" +
                                   shellQuote(subcommand->abstract) + "'") +
             "\n";
    out += "        )\n";
    out += "        _describe -V subcommand subcommands\n";
    out += "        ;;\n";
    out += "    arg)\n";
    // `_arguments` starts `words` at the first normal argument, so the values of the command's
    // own positional arguments come before the subcommand's name.
    std::size_t positionals = 0;
    for (const ArgumentDescription* argument : detail::displayedArguments(command))
      if (argument->kind == ArgumentKind::Positional) ++positionals;
    if (positionals > 0) {
      out += "        words=(\"${(@)words[" + std::to_string(positionals + 1) + ",-1]}\")\n";
      out += "        (( CURRENT -= " + std::to_string(positionals) + " ))\n";
    }
    out += "        case \"${words[1]}\" in\n";
    // A name that is not plain can be neither a bare pattern nor part of a function name: it gets
    // an entry of its own, quoted, calling its encoded function.
    std::vector<std::string> plainNames;
    for (const CommandDescription* subcommand : subcommands)
      if (detail::isPlainName(subcommand->commandName)) plainNames.push_back(subcommand->commandName);
    if (!plainNames.empty()) {
      out += "        " + join(plainNames, "|") + ")\n";
      out += "            \"" + functionName + "_${words[1]}\"\n";
      out += "            ;;\n";
    }
    for (const CommandDescription* subcommand : subcommands) {
      if (detail::isPlainName(subcommand->commandName)) continue;
      out += "        " + detail::shellNewlines("'" + shellQuote(subcommand->commandName) + "'") + ")\n";
      out += "            \"" + detail::commandFunctionName(*subcommand) + "\"\n";
      out += "            ;;\n";
    }
    out += "        esac\n";
    out += "        ;;\n";
    out += "    esac\n";
  }
  out += "\n    return \"${ret}\"\n}\n\n";
  for (const CommandDescription* subcommand : subcommands)
    appendCommandFunction(out, *subcommand, prefix);
}

// The command name as a word of the "#compdef" line, which ends at the first newline: control
// characters become "?", so no part of the name can start a line of code.
std::string compdefWord(std::string_view name) {
  std::string result;
  for (char c : name)
    result += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
  return result;
}

} // namespace

std::string zshScript(const CommandDescription& root) {
  const std::string prefix = detail::scriptPrefix(root);
  const std::string functionName = detail::commandFunctionName(root);
  std::string out = "#compdef " + compdefWord(root.commandName) + "\n\n";
  out += detail::withScriptPrefix(kSharedFunctions, prefix);
  out += "\n";
  appendCommandFunction(out, root, prefix);
  // Sourced, the file registers the root's function; autoloaded from fpath, it is that function's
  // body and runs it.
  out += "[[ \"${funcstack[1]}\" == " + functionName + " ]] || compdef " + functionName + " " +
         detail::shellWord(root.commandName) + "\n";
  out += "[[ \"${funcstack[1]}\" != " + functionName + " ]] ||\n";
  out += functionName;
  return out;
}

} // namespace cli
