// The bash completion script: four shared functions, one function per displayed command, and the
// registration of the root's function.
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
using detail::shellWord;
using text::join;

// The shared functions, with %PREFIX% standing for the script prefix. They keep to what bash 3.2
// accepts, the bash that macOS ships.
constexpr std::string_view kSharedFunctions = R"SH(%PREFIX%_cursor_index_in_current_word() {
    local remaining="${COMP_LINE}"

    local word
    for word in "${COMP_WORDS[@]:0:COMP_CWORD}"; do
        remaining="${remaining##*([[:blank:]])"${word}"*([[:blank:]])}"
    done

    local -i index=$((COMP_POINT - ${#COMP_LINE} + ${#remaining}))
    if [[ "${index}" -le 0 ]]; then
        printf 0
    else
        printf %s "${index}"
    fi
}

# Offers the flags and options of the current command that the command line does not hold yet.
#
# Positional parameter:
#   1: the number of positional arguments of the current command
#
# Required variables:
#   flags: the flag names of the current command
#   options: the option names of the current command
#   positional_number: any value; it is set here
#   unparsed_words: the words not yet consumed, the word at the cursor last
#
# Modified variables:
#   flags, options: the flags and options already given are removed
#   positional_number: the number of positional words of the current command; -1 when the word
#     at the cursor is empty after them (a flag, an option or a subcommand may follow), -2 when
#     a word that is neither follows them (a subcommand name or an invalid word)
#   unparsed_words: the flags, options, option values and positional words of the current
#     command are removed
%PREFIX%_offer_flags_options() {
    local -i positional_count="${1}"
    positional_number=0

    local was_terminator_seen=false
    local is_parsing_option_value=false

    local -a word_indices=("${!unparsed_words[@]}")
    local -i last_index=-1
    if [[ "${#word_indices[@]}" -gt 0 ]]; then
        last_index="${word_indices[${#word_indices[@]} - 1]}"
    fi

    local -i word_index index
    local word is_flag
    for word_index in "${word_indices[@]}"; do
        word="${unparsed_words[${word_index}]}"
        if "${is_parsing_option_value}"; then
            # A value still being typed keeps the option's value completions.
            if [[ "${word_index}" -lt "${last_index}" ]]; then
                is_parsing_option_value=false
            fi
            unset "unparsed_words[${word_index}]"
            continue
        fi

        if ! "${was_terminator_seen}"; then
            case "${word}" in
            --)
                unset "unparsed_words[${word_index}]"
                # A "--" at the cursor is the start of an option name.
                if [[ "${word_index}" -lt "${last_index}" ]]; then
                    was_terminator_seen=true
                fi
                continue
                ;;
            -*)
                # The word at the cursor is still being typed: it is neither given nor a value's option.
                if [[ "${word_index}" -lt "${last_index}" ]]; then
                    for index in "${!options[@]}"; do
                        if [[ "${options[${index}]}" == "${word}" ]]; then
                            is_parsing_option_value=true
                            break
                        fi
                    done
                    is_flag=false
                    for index in "${!flags[@]}"; do
                        if [[ "${flags[${index}]}" == "${word}" ]]; then
                            unset "flags[${index}]"
                            flags=("${flags[@]}")
                            is_flag=true
                            break
                        fi
                    done
                    if ! "${is_flag}"; then
                        for index in "${!options[@]}"; do
                            if [[ "${options[${index}]}" == "${word}" ]]; then
                                unset "options[${index}]"
                                options=("${options[@]}")
                                break
                            fi
                        done
                    fi
                fi
                unset "unparsed_words[${word_index}]"
                continue
                ;;
            esac
        fi

        if [[ "${positional_number}" -lt "${positional_count}" ]]; then
            positional_number=$((positional_number + 1))
            unset "unparsed_words[${word_index}]"
        else
            if [[ -z "${word}" ]]; then
                positional_number=-1
            else
                positional_number=-2
            fi
            break
        fi
    done

    unparsed_words=("${unparsed_words[@]}")

    if ! "${was_terminator_seen}" && ! "${is_parsing_option_value}" \
        && { { [[ "${cur}" == -* ]] && [[ "${positional_number}" -ge 0 ]]; } \
            || [[ "${positional_number}" -eq -1 ]]; }
    then
        %PREFIX%_add_completions -W "$(printf '%s\n' "${flags[@]}" "${options[@]}")"
    fi
}

%PREFIX%_add_completions() {
    local -a arguments=("${@}")
    if [[ "${1}" == -W ]]; then
        # compgen expands every word of -W, so everything but letters and digits is escaped:
        # the words are literal candidates, never code.
        local words='' line escaped character
        local -i index
        while IFS= read -r line; do
            if [[ -z "${line}" ]]; then
                continue
            fi
            escaped=''
            for ((index = 0; index < ${#line}; index++)); do
                character="${line:${index}:1}"
                case "${character}" in
                [[:alnum:]])
                    escaped="${escaped}${character}"
                    ;;
                *)
                    escaped="${escaped}\\${character}"
                    ;;
                esac
            done
            words="${words}${escaped}"$'\n'
        done <<< "${2}"
        arguments[1]="${words}"
    fi

    local completion
    while IFS= read -r completion; do
        COMPREPLY+=("${completion}")
    done < <(IFS=$'\n'; compgen "${arguments[@]}" -- "${cur}")
}

%PREFIX%_custom_complete() {
    local -a words=("${COMP_WORDS[@]}")
    # The cursor stands in the blank before the current word: the word being completed is empty.
    if [[ -z "${cur}" ]] && [[ -n "${COMP_WORDS[${COMP_CWORD}]}" ]] \
        && [[ "${COMP_LINE:${COMP_POINT}:1}" == ' ' ]]; then
        words=("${COMP_WORDS[@]:0:${COMP_CWORD}}" '' "${COMP_WORDS[@]:${COMP_CWORD}}")
    fi
    "${COMP_WORDS[0]}" "${@}" "${words[@]}"
}
)SH";

constexpr std::string_view kRootPreamble = R"SH(    trap "$(shopt -p); $(shopt -po); trap - RETURN" RETURN
    shopt -s extglob
    set +o history +o posix

    local -xr CLI_SHELL=bash
    local -x CLI_SHELL_VERSION
    CLI_SHELL_VERSION="$(IFS='.'; printf %s "${BASH_VERSINFO[*]}")"
    local -r CLI_SHELL_VERSION

    local -r cur="${2}"
    local -r prev="${3}"

    local -i positional_number
    local -a unparsed_words=("${COMP_WORDS[@]:1:${COMP_CWORD}}")

)SH";

// `texts` as one single-quoted word holding them one a line.
std::string quotedLines(std::span<const std::string_view> texts) {
  std::vector<std::string> quoted;
  for (std::string_view text : texts)
    quoted.push_back(shellQuote(text));
  return detail::shellNewlines("'" + join(quoted, "'$'\\n''") + "'");
}

// Every character that a glob pattern would take as special gets a backslash, so that an
// extension matches only itself.
std::string literalPattern(std::string_view text) {
  std::string result;
  for (char c : text) {
    if (std::string_view("*?[]|()!@+\\").find(c) != std::string_view::npos) result += '\\';
    result += c;
  }
  return result;
}

std::string callbackWordsText(const CommandDescription& command, std::size_t argumentIndex) {
  std::vector<std::string> words;
  for (const std::string& word : detail::callbackWords(command, argumentIndex))
    words.push_back(shellWord(word));
  return join(words, " ");
}

// The line that offers the values of an argument; empty for the kind none.
std::string valueFragment(const CommandDescription& command, std::size_t argumentIndex,
                          const std::string& prefix) {
  const CompletionKind& completion = command.arguments[argumentIndex].completionKind;
  const std::string add = prefix + "_add_completions";
  switch (completion.kind) {
  case CompletionKind::Kind::None:
    return "";
  case CompletionKind::Kind::List:
    return add + " -W " + quotedLines(completion.values);
  case CompletionKind::Kind::File: {
    if (completion.values.empty()) return add + " -f";
    std::vector<std::string> extensions;
    for (std::string_view extension : completion.values)
      extensions.push_back(shellQuote(literalPattern(extension)));
    return add + " -o plusdirs -fX " + detail::shellNewlines("'!*.@(" + join(extensions, "|") + ")'");
  }
  case CompletionKind::Kind::Directory:
    return add + " -d";
  case CompletionKind::Kind::ShellCommand:
    return add + " -W \"$(eval " + detail::shellNewlines("'" + shellQuote(completion.command) + "'") + ")\"";
  case CompletionKind::Kind::Custom:
  case CompletionKind::Kind::CustomAsync:
    return add + " -W \"$(" + prefix + "_custom_complete " + callbackWordsText(command, argumentIndex) +
           R"sh( "${COMP_CWORD}" "$()sh" + prefix + "_cursor_index_in_current_word)\")\"";
  case CompletionKind::Kind::CustomDeprecated:
    return add + " -W \"$(" + prefix + "_custom_complete " + callbackWordsText(command, argumentIndex) +
           ")\"";
  }
  return "";
}

// One entry of a `case`: the pattern line, the value fragment, "return" and ";;".
void appendCaseEntry(std::string& out, const std::string& pattern, const std::string& fragment) {
  out += "    " + pattern + ")\n";
  if (!fragment.empty()) out += "        " + fragment + "\n";
  out += "        return\n";
  out += "        ;;\n";
}

void appendCommandFunction(std::string& out, const CommandDescription& command, const std::string& prefix) {
  const bool isRoot = command.superCommands.empty();
  const std::string functionName = detail::commandFunctionName(command);
  std::string body;

  if (isRoot) body += kRootPreamble;

  std::vector<std::string> flags;
  std::vector<std::string> options;
  for (const ArgumentDescription* argument : detail::displayedArguments(command)) {
    if (argument->kind == ArgumentKind::Positional) continue;
    auto& names = argument->kind == ArgumentKind::Flag ? flags : options;
    for (const std::string& name : spelledNames(*argument))
      names.push_back(shellWord(name));
  }
  bool hasNamedArguments = false;
  for (const ArgumentDescription* argument : detail::displayedArguments(command))
    hasNamedArguments = hasNamedArguments || argument->kind != ArgumentKind::Positional;
  if (hasNamedArguments) {
    const std::string local = isRoot ? "local -a " : "";
    body += "    " + local + "flags=(" + join(flags, " ") + ")\n";
    body += "    " + local + "options=(" + join(options, " ") + ")\n";
    body +=
        "    " + prefix + "_offer_flags_options " + std::to_string(detail::positionalCount(command)) + "\n";
  }

  std::string optionEntries;
  for (std::size_t i = 0; i < command.arguments.size(); ++i) {
    const ArgumentDescription& argument = command.arguments[i];
    if (!argument.shouldDisplay || argument.kind == ArgumentKind::Flag || argument.names.empty()) continue;
    std::vector<std::string> patterns;
    for (const std::string& name : spelledNames(argument))
      patterns.push_back(detail::shellNewlines("'" + shellQuote(name) + "'"));
    appendCaseEntry(optionEntries, join(patterns, "|"), valueFragment(command, i, prefix));
  }
  if (!optionEntries.empty()) {
    body += "\n    # Offer option value completions\n";
    body += "    case \"${prev}\" in\n" + optionEntries + "    esac\n";
  }

  std::string positionalEntries;
  std::size_t position = 0;
  for (std::size_t i = 0; i < command.arguments.size(); ++i) {
    const ArgumentDescription& argument = command.arguments[i];
    if (argument.kind != ArgumentKind::Positional) continue;
    ++position;
    if (argument.completionKind.kind == CompletionKind::Kind::None) continue;
    appendCaseEntry(positionalEntries, std::to_string(position), valueFragment(command, i, prefix));
  }
  if (!positionalEntries.empty()) {
    body += "\n    # Offer positional completions\n";
    body += "    case \"${positional_number}\" in\n" + positionalEntries + "    esac\n";
  }

  const std::vector<const CommandDescription*> subcommands = detail::displayedSubcommands(command);
  if (!subcommands.empty()) {
    body += "\n    # Offer subcommand / subcommand argument completions\n";
    body += "    local -r subcommand=\"${unparsed_words[0]}\"\n";
    body += "    unset 'unparsed_words[0]'\n";
    body += "    unparsed_words=(\"${unparsed_words[@]}\")\n";
    body += "    case \"${subcommand}\" in\n";
    // A name that is not plain can be neither a bare pattern nor part of a function name: it gets
    // an entry of its own, quoted, calling its encoded function.
    std::vector<std::string> plainNames;
    std::vector<std::string_view> allNames;
    for (const CommandDescription* subcommand : subcommands) {
      allNames.push_back(subcommand->commandName);
      if (detail::isPlainName(subcommand->commandName)) plainNames.push_back(subcommand->commandName);
    }
    if (!plainNames.empty()) {
      body += "    " + join(plainNames, "|") + ")\n";
      body += "        # Offer subcommand argument completions\n";
      body += "        \"" + functionName + "_${subcommand}\"\n";
      body += "        ;;\n";
    }
    for (const CommandDescription* subcommand : subcommands) {
      if (detail::isPlainName(subcommand->commandName)) continue;
      body += "    " + detail::shellNewlines("'" + shellQuote(subcommand->commandName) + "'") + ")\n";
      body += "        # Offer subcommand argument completions\n";
      body += "        \"" + detail::commandFunctionName(*subcommand) + "\"\n";
      body += "        ;;\n";
    }
    body += "    *)\n";
    body += "        # Offer subcommand completions\n";
    if (plainNames.size() == subcommands.size()) {
      std::vector<std::string> quoted;
      quoted.reserve(allNames.size());
      for (std::string_view name : allNames)
        quoted.push_back(shellQuote(name));
      body += "        COMPREPLY+=($(compgen -W '" + join(quoted, " ") + "' -- \"${cur}\"))\n";
    } else {
      // The unquoted command substitution would split and glob such names; the shared function
      // keeps every name whole and literal.
      body += "        " + prefix + "_add_completions -W " + quotedLines(allNames) + "\n";
    }
    body += "        ;;\n";
    body += "    esac\n";
  }

  if (body.empty()) body = "    :\n";
  out += functionName + "() {\n" + body + "}\n\n";
  for (const CommandDescription* subcommand : subcommands)
    appendCommandFunction(out, *subcommand, prefix);
}

} // namespace

std::string bashScript(const CommandDescription& root) {
  const std::string prefix = detail::scriptPrefix(root);
  std::string out = "#!/bin/bash\n\n";
  out += detail::withScriptPrefix(kSharedFunctions, prefix);
  out += "\n";
  appendCommandFunction(out, root, prefix);
  out += "complete -o filenames -F " + detail::commandFunctionName(root) + " " + shellWord(root.commandName);
  return out;
}

} // namespace cli
