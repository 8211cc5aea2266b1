// The bash completion script: four shared functions, one function per displayed command, and the
// registration of the root's function.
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
using detail::appendWord;
using detail::QuoteStyle;

// The shared functions, with %PREFIX% standing for the script prefix. They keep to what bash 3.2
// accepts, the bash that macOS ships.
constexpr detail::PrefixedText kSharedFunctions(R"SH(%PREFIX%_cursor_index_in_current_word() {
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
)SH");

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

// Every character that a glob pattern would take as special gets a backslash, so that an
// extension matches only itself.
constexpr detail::QuoteRule kGlobQuotes(QuoteStyle::Posix, detail::CharacterSet("*?[]|()!@+\\"));

// Appends the texts that `textOf` gives for `items` as one single-quoted word, one a line.
template <typename Items, typename TextOf>
void appendQuotedLines(std::string& out, const Items& items, TextOf textOf) {
  out += '\'';
  text::appendJoinedParts(
      out, items, detail::newlineForm(QuoteStyle::Posix),
      [&](std::string& out, const auto& item) { appendQuoted(out, textOf(item), detail::kPosixQuotes); });
  out += '\'';
}

// An entry of the case of the previous word, written in the script: the argument it offers the
// values of, and where its lines stand.
struct WrittenEntry {
  const ArgumentSpec* declaration = nullptr;
  detail::WrittenText lines;
};

// What the command functions of one script share as they are written: the script prefix, and the
// entries of the case of the previous word as the last functions wrote them, by their place in the
// case. Sibling commands often share their argument declarations, and an entry is the same for
// every command that declares its argument, so an entry is copied from the one last written at its
// place when that one is of the same declaration. The call-back's entries name their command and
// are always written.
struct CommandFunctions {
  const std::string& prefix;
  std::vector<WrittenEntry> valueEntries{};
};

// The line that offers the values of an argument; nothing for the kind none.
void appendValueLine(std::string& out, const CommandNode& command, const ListedArgument& argument,
                     const std::string& prefix) {
  const CompletionKind& completion = argument.declaration->completion;
  if (completion.kind == CompletionKind::Kind::None) return;
  out += "        ";
  out += prefix;
  out += "_add_completions";
  switch (completion.kind) {
  case CompletionKind::Kind::None:
    break;
  case CompletionKind::Kind::List:
    out += " -W ";
    appendQuotedLines(out, completion.values, [](std::string_view value) { return value; });
    break;
  case CompletionKind::Kind::File:
    if (completion.values.empty()) {
      out += " -f";
      break;
    }
    out += " -o plusdirs -fX '!*.@(";
    text::appendJoinedParts(out, completion.values, "|", [](std::string& out, std::string_view extension) {
      appendQuoted(out, extension, kGlobQuotes, 1);
    });
    out += ")'";
    break;
  case CompletionKind::Kind::Directory:
    out += " -d";
    break;
  case CompletionKind::Kind::ShellCommand:
    out += " -W \"$(eval '";
    appendQuoted(out, completion.command, detail::kPosixQuotes);
    out += "')\"";
    break;
  case CompletionKind::Kind::Custom:
  case CompletionKind::Kind::CustomAsync:
  case CompletionKind::Kind::CustomDeprecated:
    out += " -W \"$(";
    out += prefix;
    out += "_custom_complete ";
    detail::appendCallbackWords(out, command, argument, QuoteStyle::Posix);
    if (completion.kind != CompletionKind::Kind::CustomDeprecated) {
      out += R"sh( "${COMP_CWORD}" "$()sh";
      out += prefix;
      out += "_cursor_index_in_current_word)\"";
    }
    out += ")\"";
    break;
  }
  out += '\n';
}

// The end of an entry of a `case`, after its pattern line and its value line.
constexpr std::string_view kCaseEntryEnd = "        return\n"
                                           "        ;;\n";

// A displayed option with a name gets an entry in the case of the previous word.
bool hasValueCase(const ListedArgument& argument) {
  return argument.kind() != ArgumentKind::Flag && !argument.names.empty();
}

// A positional argument, displayed or not, with a completion kind gets an entry in the case of its
// position.
bool hasPositionalCase(const ArgumentNode& argument) {
  return argument.kind() == ArgumentKind::Positional &&
         argument.declaration->completion.kind != CompletionKind::Kind::None;
}

// The displayed names of the arguments of `kind`, each a word, separated by spaces.
void appendNameList(std::string& out, const ListedArguments& arguments, ArgumentKind kind) {
  text::Separator between(" ");
  for (const ListedArgument& argument : arguments) {
    if (argument.kind() != kind) continue;
    for (const ArgumentName& name : argument.names) {
      between.appendTo(out);
      detail::appendNameWord(out, name, QuoteStyle::Posix);
    }
  }
}

// True for the completion kinds whose value line names the command: those of the call-back.
bool callsBack(const CompletionKind& completion) {
  return completion.kind == CompletionKind::Kind::Custom ||
         completion.kind == CompletionKind::Kind::CustomAsync ||
         completion.kind == CompletionKind::Kind::CustomDeprecated;
}

// Appends the entry of `argument`, at `place` in the case of the previous word of `command`: its
// pattern line, its value line and its end.
void appendValueEntry(std::string& out, const CommandNode& command, const ListedArgument& argument,
                      std::size_t place, CommandFunctions& functions) {
  std::vector<WrittenEntry>& written = functions.valueEntries;
  if (place < written.size() && written[place].declaration == argument.declaration) {
    written[place].lines.copyTo(out);
    return;
  }
  const std::size_t at = out.size();
  out += "    ";
  text::appendJoinedParts(out, argument.names, "|", [](std::string& out, const ArgumentName& name) {
    out += '\'';
    detail::appendQuotedName(out, name, detail::kPosixQuotes);
    out += '\'';
  });
  out += ")\n";
  appendValueLine(out, command, argument, functions.prefix);
  out += kCaseEntryEnd;
  if (callsBack(argument.declaration->completion)) return;
  if (place >= written.size()) written.resize(place + 1);
  written[place] = {argument.declaration, detail::WrittenText::since(out, at)};
}

void appendSubcommandCases(std::string& out, const detail::WrittenText& functionName,
                           const ListedChildren& subcommands, const std::string& prefix) {
  out += "\n    # Offer subcommand / subcommand argument completions\n"
         "    local -r subcommand=\"${unparsed_words[0]}\"\n"
         "    unset 'unparsed_words[0]'\n"
         "    unparsed_words=(\"${unparsed_words[@]}\")\n"
         "    case \"${subcommand}\" in\n";
  detail::appendSubcommandCaseEntries(out, functionName, subcommands, "    ",
                                      "# Offer subcommand argument completions", "${subcommand}");
  out += "    *)\n"
         "        # Offer subcommand completions\n";
  auto nameOf = [](const CommandNode& subcommand) -> std::string_view { return subcommand.name; };
  if (std::all_of(subcommands.begin(), subcommands.end(),
                  [](const CommandNode& subcommand) { return detail::isPlainName(subcommand.name); })) {
    // Plain names stand for themselves inside the quotes.
    out += "        COMPREPLY+=($(compgen -W '";
    text::appendJoined(out, subcommands, " ", nameOf);
    out += "' -- \"${cur}\"))\n";
  } else {
    // The unquoted command substitution would split and glob such names; the shared function
    // keeps every name whole and literal.
    out += "        ";
    out += prefix;
    out += "_add_completions -W ";
    appendQuotedLines(out, subcommands, nameOf);
    out += '\n';
  }
  out += "        ;;\n"
         "    esac\n";
}

// Appends the function of `command`, whose name `functionName` is, written in `out`, and those of
// its displayed subcommands.
void appendCommandFunction(std::string& out, const CommandNode& command,
                           const detail::WrittenText& functionName, CommandFunctions& functions) {
  const bool isRoot = command.parent == nullptr;
  out += "() {\n";
  const std::size_t bodyStart = out.size();

  if (isRoot) out += kRootPreamble;

  const ListedArguments arguments = command.listedArguments(true);
  if (std::any_of(arguments.begin(), arguments.end(), [](const ListedArgument& argument) {
        return argument.kind() != ArgumentKind::Positional;
      })) {
    const std::string_view local = isRoot ? "local -a " : "";
    out += "    ";
    out += local;
    out += "flags=(";
    appendNameList(out, arguments, ArgumentKind::Flag);
    out += ")\n    ";
    out += local;
    out += "options=(";
    appendNameList(out, arguments, ArgumentKind::Option);
    out += ")\n    ";
    out += functions.prefix;
    out += "_offer_flags_options ";
    text::appendDecimal(out, detail::positionalCount(command));
    out += '\n';
  }

  if (std::any_of(arguments.begin(), arguments.end(), hasValueCase)) {
    out += "\n    # Offer option value completions\n"
           "    case \"${prev}\" in\n";
    std::size_t place = 0;
    for (const ListedArgument& argument : arguments)
      if (hasValueCase(argument)) appendValueEntry(out, command, argument, place++, functions);
    out += "    esac\n";
  }

  if (std::any_of(command.arguments.begin(), command.arguments.end(), hasPositionalCase)) {
    out += "\n    # Offer positional completions\n"
           "    case \"${positional_number}\" in\n";
    std::size_t position = 0;
    for (const ArgumentNode& argument : command.arguments) {
      if (argument.kind() != ArgumentKind::Positional) continue;
      ++position;
      if (!hasPositionalCase(argument)) continue;
      out += "    ";
      text::appendDecimal(out, position);
      out += ")\n";
      appendValueLine(out, command, argument.listed(), functions.prefix);
      out += kCaseEntryEnd;
    }
    out += "    esac\n";
  }

  const ListedChildren subcommands = detail::scriptSubcommands(command);
  if (!subcommands.empty()) appendSubcommandCases(out, functionName, subcommands, functions.prefix);

  // A function needs at least one command.
  if (out.size() == bodyStart) out += "    :\n";
  out += "}\n\n";
  for (const CommandNode& subcommand : subcommands) {
    const detail::WrittenText subcommandName =
        detail::appendSubcommandFunctionName(out, functionName, subcommand);
    appendCommandFunction(out, subcommand, subcommandName, functions);
  }
}

} // namespace

void appendBashScript(std::string& out, const CommandNode& root) {
  const std::string prefix = detail::scriptPrefix(root);
  out += "#!/bin/bash\n\n";
  kSharedFunctions.appendTo(out, prefix);
  out += '\n';
  const std::size_t nameAt = out.size();
  appendCommandFunctionName(out, root);
  const detail::WrittenText rootName = detail::WrittenText::since(out, nameAt);
  CommandFunctions functions{prefix};
  appendCommandFunction(out, root, rootName, functions);
  out += "complete -o filenames -F ";
  rootName.copyTo(out);
  out += ' ';
  appendWord(out, root.name, QuoteStyle::Posix);
}

} // namespace cairn
