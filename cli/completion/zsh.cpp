// The zsh completion file: three shared functions and one function per displayed command, each
// handing its argument descriptions to `_arguments`.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "cli/completion/completion_script.hpp"
#include "cli/completion/script_common.hpp"
#include "cli/model/naming.hpp"
#include "cli/text/strings.hpp"

namespace cairn {
namespace {

using detail::appendCommandFunctionName;
using detail::appendQuoted;
using detail::QuoteStyle;
using detail::WrittenText;

// The characters that `_arguments` reads as syntax in the texts of an entry (names, help, value
// name), each written after a backslash.
constexpr detail::QuoteRule kEntryQuotes(QuoteStyle::Posix, detail::CharacterSet(":\\[]"));

// The characters that `_describe` reads as syntax in a candidate, each written after a backslash.
constexpr detail::QuoteRule kCandidateQuotes(QuoteStyle::Posix, detail::CharacterSet(":\\"));

// Every character that a glob pattern would take as special gets a backslash, so that an
// extension matches only itself and never carries a glob qualifier.
constexpr detail::QuoteRule kGlobQuotes(QuoteStyle::Posix, detail::CharacterSet("*?[]<>()|^~#\\"));

// The shared functions, with %PREFIX% standing for the script prefix.
constexpr detail::PrefixedText kSharedFunctions(R"SH(%PREFIX%_complete() {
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
)SH");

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

// Appends the name of the array that holds the values of a `list` argument: "_" followed by "__"
// and the long name, "_" and another name, or the value name, each "-" replaced by "_". Any other
// character that a parameter name cannot hold is written as "_x" and its hexadecimal byte; a name
// that `declared` (those of the function so far) holds gets "_2", "_3" and so on, so no
// declaration meets a read-only twin. The name joins `declared`.
void appendListVariableName(std::string& out, const ListedArgument& argument,
                            std::vector<WrittenText>& declared) {
  const std::size_t at = out.size();
  out += '_';
  std::string valueName;
  std::string_view source;
  if (const ArgumentName* preferred = argument.preferredName()) {
    out += preferred->kind == ArgumentName::Kind::Long ? "__" : "_";
    source = preferred->text;
  } else {
    argument.appendValueName(valueName);
    source = valueName;
  }
  for (char c : source) {
    if (c == '-' || c == '_') {
      out += '_';
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      out += c;
    } else {
      out += "_x";
      out += text::hexBytes(std::string_view(&c, 1));
    }
  }
  const std::size_t baseEnd = out.size();
  // "_" alone is zsh's last-argument parameter.
  if (baseEnd == at + 1) out += "value";
  auto isDeclared = [&] {
    const std::string_view name = std::string_view(out).substr(at);
    return std::any_of(declared.begin(), declared.end(),
                       [&](const WrittenText& other) { return other.in(out) == name; });
  };
  for (std::size_t suffix = 2; isDeclared(); ++suffix) {
    out.resize(baseEnd);
    out += '_';
    text::appendDecimal(out, suffix);
  }
  declared.push_back(WrittenText::since(out, at));
}

// Appends the action of an `_arguments` entry, as it stands inside the entry's single quotes.
void appendAction(std::string& out, const CommandNode& command, const ListedArgument& argument,
                  const std::string& prefix, const WrittenText& listVariable) {
  const CompletionKind& completion = argument.declaration->completion;
  switch (completion.kind) {
  case CompletionKind::Kind::None:
    return;
  case CompletionKind::Kind::List:
    out += '{';
    out += prefix;
    out += "_complete \"${";
    listVariable.copyTo(out);
    out += "[@]}\"}";
    return;
  case CompletionKind::Kind::File:
    if (completion.values.empty()) {
      out += "_files";
      return;
    }
    // The patterns stand inside a second pair of quotes within the entry's.
    out += "_files -g '\\''";
    text::appendJoinedParts(out, completion.values, " ", [](std::string& out, std::string_view extension) {
      out += "*.";
      appendQuoted(out, extension, kGlobQuotes, 2);
    });
    out += "'\\''";
    return;
  case CompletionKind::Kind::Directory:
    out += "_files -/";
    return;
  case CompletionKind::Kind::ShellCommand:
    out += "{local -a list;list=(${(f)\"$(";
    appendQuoted(out, completion.command, detail::kPosixQuotes);
    out += ")\"});_describe -V \"\" list}";
    return;
  case CompletionKind::Kind::Custom:
  case CompletionKind::Kind::CustomAsync:
  case CompletionKind::Kind::CustomDeprecated:
    out += '{';
    out += prefix;
    out += "_custom_complete ";
    detail::appendCallbackWords(out, command, argument, QuoteStyle::Posix, 1);
    if (completion.kind != CompletionKind::Kind::CustomDeprecated) {
      out += R"sh( "${current_word_index}" "$()sh";
      out += prefix;
      out += "_cursor_index_in_current_word)\"";
    }
    out += '}';
    return;
  }
}

// Appends the line of an argument in `arg_specs`: one single-quoted entry for `_arguments`.
void appendArgumentEntry(std::string& out, const CommandNode& command, const ListedArgument& argument,
                         const std::string& prefix, const WrittenText& listVariable) {
  const ArgumentSpec& declaration = *argument.declaration;
  const bool repeats = declaration.kind != ArgumentKind::Positional && declaration.isRepeating &&
                       (declaration.parsingStrategy == ParsingStrategy::Default ||
                        declaration.parsingStrategy == ParsingStrategy::Unconditional);
  auto appendHelp = [&] {
    if (declaration.abstract.empty()) return;
    out += '[';
    appendQuoted(out, declaration.abstract, kEntryQuotes, 1);
    out += ']';
  };
  auto appendEntryName = [](std::string& out, const ArgumentName& name) {
    detail::appendQuotedName(out, name, kEntryQuotes, 1);
  };

  out += "        '";
  if (argument.names.size() == 1) {
    if (repeats) out += '*';
    appendEntryName(out, argument.names.front());
    appendHelp();
  } else if (argument.names.empty()) {
    if (declaration.isRepeating) out += '*';
  } else {
    if (repeats) {
      out += '*';
    } else {
      out += '(';
      text::appendJoinedParts(out, argument.names, " ", appendEntryName);
      out += ')';
    }
    out += "'{";
    text::appendJoinedParts(out, argument.names, ",", [&](std::string& out, const ArgumentName& name) {
      // Inside the braces the names stand outside the quotes: a plain one is taken as it is, any
      // other keeps its backslashes and its characters inside quotes of its own. Dashes followed by
      // a plain name, or by nothing, make a plain name.
      if (name.text.empty() || detail::isPlainName(name.text)) {
        appendSpelledName(out, name);
      } else {
        out += '\'';
        appendEntryName(out, name);
        out += '\'';
      }
    });
    out += "}'";
    appendHelp();
  }
  if (declaration.kind != ArgumentKind::Flag) {
    out += ':';
    std::string valueName;
    argument.appendValueName(valueName);
    appendQuoted(out, valueName, kEntryQuotes, 1);
    out += ':';
    appendAction(out, command, argument, prefix, listVariable);
  }
  out += "'\n";
}

void appendSubcommandStates(std::string& out, const WrittenText& functionName,
                            const ListedChildren& subcommands, const ListedArguments& arguments) {
  out += "    case \"${state}\" in\n"
         "    command)\n"
         "        local -ar subcommands=(\n";
  for (const CommandNode& subcommand : subcommands) {
    out += "            '";
    appendQuoted(out, subcommand.name, kCandidateQuotes, 1);
    out += ':';
    appendQuoted(out, subcommand.declaration->abstract, detail::kPosixQuotes);
    out += "'\n";
  }
  out += "        )\n"
         "        _describe -V subcommand subcommands\n"
         "        ;;\n"
         "    arg)\n";
  // `_arguments` starts `words` at the first normal argument, so the values of the command's
  // own positional arguments come before the subcommand's name.
  const auto positionals =
      static_cast<std::size_t>(std::count_if(arguments.begin(), arguments.end(), [](const ListedArgument& a) {
        return a.kind() == ArgumentKind::Positional;
      }));
  if (positionals > 0) {
    out += "        words=(\"${(@)words[";
    text::appendDecimal(out, positionals + 1);
    out += ",-1]}\")\n"
           "        (( CURRENT -= ";
    text::appendDecimal(out, positionals);
    out += " ))\n";
  }
  out += "        case \"${words[1]}\" in\n";
  detail::appendSubcommandCaseEntries(out, functionName, subcommands, "        ", "", "${words[1]}");
  out += "        esac\n"
         "        ;;\n"
         "    esac\n";
}

// Appends the function of `command`, whose name `functionName` is, written in `out`, and those of
// its displayed subcommands. `listVariables` is room for the names of the function's list
// variables, taken over by each function in turn.
void appendCommandFunction(std::string& out, const CommandNode& command, const WrittenText& functionName,
                           const std::string& prefix, std::vector<WrittenText>& listVariables) {
  const ListedArguments arguments = command.listedArguments(true);
  const ListedChildren subcommands = detail::scriptSubcommands(command);

  out += "() {\n";
  if (command.parent == nullptr) out += kRootPreamble;
  out += "    local -i ret=1\n";

  listVariables.clear();
  for (const ListedArgument& argument : arguments) {
    const CompletionKind& completion = argument.declaration->completion;
    if (completion.kind != CompletionKind::Kind::List) continue;
    out += "    local -ar ";
    appendListVariableName(out, argument, listVariables);
    out += "=(";
    // A value is written as `_describe` reads a candidate.
    text::appendJoinedParts(out, completion.values, " ", [](std::string& out, std::string_view value) {
      out += '\'';
      appendQuoted(out, value, kCandidateQuotes, 1);
      out += '\'';
    });
    out += ")\n";
  }

  out += "    local -ar arg_specs=(\n";
  std::size_t listIndex = 0;
  for (const ListedArgument& argument : arguments) {
    WrittenText listVariable;
    if (argument.declaration->completion.kind == CompletionKind::Kind::List)
      listVariable = listVariables[listIndex++];
    appendArgumentEntry(out, command, argument, prefix, listVariable);
  }
  if (!subcommands.empty()) {
    out += "        '(-): :->command'\n"
           "        '(-)*:: :->arg'\n";
  }
  out += "    )\n"
         "    _arguments -w -s -S : \"${arg_specs[@]}\" && ret=0\n";
  if (!subcommands.empty()) appendSubcommandStates(out, functionName, subcommands, arguments);
  out += "\n    return \"${ret}\"\n}\n\n";
  for (const CommandNode& subcommand : subcommands) {
    const WrittenText subcommandName = detail::appendSubcommandFunctionName(out, functionName, subcommand);
    appendCommandFunction(out, subcommand, subcommandName, prefix, listVariables);
  }
}

// Appends the command name as a word of the "#compdef" line, which ends at the first newline:
// control characters become "?", so no part of the name can start a line of code.
void appendCompdefWord(std::string& out, std::string_view name) {
  for (char c : name)
    out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
}

} // namespace

void appendZshScript(std::string& out, const CommandNode& root) {
  const std::string prefix = detail::scriptPrefix(root);
  out += "#compdef ";
  appendCompdefWord(out, root.name);
  out += "\n\n";
  kSharedFunctions.appendTo(out, prefix);
  out += '\n';
  const std::size_t nameAt = out.size();
  appendCommandFunctionName(out, root);
  const WrittenText rootName = WrittenText::since(out, nameAt);
  std::vector<WrittenText> listVariables;
  appendCommandFunction(out, root, rootName, prefix, listVariables);
  // Sourced, the file registers the root's function; autoloaded from fpath, it is that function's
  // body and runs it.
  out += "[[ \"${funcstack[1]}\" == ";
  rootName.copyTo(out);
  out += " ]] || compdef ";
  rootName.copyTo(out);
  out += ' ';
  detail::appendWord(out, root.name, QuoteStyle::Posix);
  out += "\n[[ \"${funcstack[1]}\" != ";
  rootName.copyTo(out);
  out += " ]] ||\n";
  rootName.copyTo(out);
}

} // namespace cairn
