// The fish completion script: five shared functions, a condition function that walks the command
// tree, and one `complete` line per displayed argument and subcommand.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "cli/completion/completion_script.hpp"
#include "cli/completion/script_common.hpp"
#include "cli/model/naming.hpp"
#include "cli/text/strings.hpp"

namespace cairn {
namespace {

using detail::appendQuoted;
using detail::appendWord;
using detail::QuoteStyle;

// The shared functions before the condition function's case blocks, and after them, with %PREFIX%
// standing for the script prefix.
constexpr detail::PrefixedText kConditionStart(
    R"SH(function %PREFIX%_should_offer_completions_for -a expected_commands -a expected_positional_index
    set -l unparsed_tokens (%PREFIX%_tokens -pc)
    set -l positional_index 0
    set -l commands

    switch $unparsed_tokens[1]
)SH");

constexpr detail::PrefixedText kConditionEnd(R"SH(    end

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
)SH");

// Appends `text` between single quotes, as literal text.
void appendQuotedText(std::string& out, std::string_view text) {
  out += '\'';
  appendQuoted(out, text, detail::kFishQuotes);
  out += '\'';
}

// `case` reads its argument as a wildcard pattern even inside quotes, so in a command name as a
// `case` label these characters get a backslash of their own before the quoting.
constexpr detail::QuoteRule kCaseLabelQuotes(QuoteStyle::Fish, detail::CharacterSet("*?\\"));

// In the command path of the condition, a double-quoted text inside the single-quoted condition,
// these characters get a backslash.
constexpr detail::QuoteRule kConditionPathQuotes(QuoteStyle::Fish, detail::CharacterSet("\\\"$"));

// A displayed argument gets a `complete` line and an option definition when it has a name or a
// completion kind.
bool isCompleted(const ListedArgument& argument) {
  return !argument.names.empty() || argument.declaration->completion.kind != CompletionKind::Kind::None;
}

// Appends how `argparse` learns an option, between quotes, after `between`: 'h/help', 'help', 'h',
// with "=" for an option. Nothing for an argument with neither a short nor a long name.
void appendOptionSpec(std::string& out, const ListedArgument& argument, text::Separator& between) {
  const ArgumentName* shortName = nullptr;
  const ArgumentName* longName = nullptr;
  for (const ArgumentName& name : argument.names) {
    if (name.kind == ArgumentName::Kind::Short && shortName == nullptr) shortName = &name;
    if (name.kind == ArgumentName::Kind::Long && longName == nullptr) longName = &name;
  }
  if (shortName == nullptr && longName == nullptr) return;
  between.appendTo(out);
  out += '\'';
  if (shortName != nullptr) appendQuoted(out, shortName->text, detail::kFishQuotes);
  if (shortName != nullptr && longName != nullptr) out += '/';
  if (longName != nullptr) appendQuoted(out, longName->text, detail::kFishQuotes);
  if (argument.kind() == ArgumentKind::Option) out += '=';
  out += '\'';
}

// Appends the `case` block of `command` and those of its displayed subcommands within it, each
// line indented by `indent` spaces and the block's contents by four more.
void appendCaseBlock(std::string& out, const CommandNode& command, const std::string& prefix,
                     std::size_t indent) {
  out.append(indent, ' ');
  out += "case '";
  appendQuoted(out, command.name, kCaseLabelQuotes, 1);
  out += "'\n";
  out.append(indent + 4, ' ');
  out += prefix;
  out += "_parse_subcommand ";
  if (std::any_of(command.arguments.begin(), command.arguments.end(), [](const ArgumentNode& a) {
        return a.kind() == ArgumentKind::Positional && a.declaration->isRepeating;
      }))
    out += "-r ";
  text::appendDecimal(out, detail::positionalCount(command));
  out += ' ';
  text::Separator between(" ");
  for (const ListedArgument& argument : command.listedArguments(true))
    if (isCompleted(argument)) appendOptionSpec(out, argument, between);
  out += '\n';
  const ListedChildren subcommands = detail::scriptSubcommands(command);
  if (!subcommands.empty()) {
    out.append(indent + 4, ' ');
    out += "switch $unparsed_tokens[1]\n";
    for (const CommandNode& subcommand : subcommands)
      appendCaseBlock(out, subcommand, prefix, indent + 4);
    out.append(indent + 4, ' ');
    out += "end\n";
  }
}

// Appends the value token of an argument's completion kind; nothing for a flag of the kind none.
// The text after -a is fish code, run when the completion is computed: it stands inside quotes.
void appendValueToken(std::string& out, const CommandNode& command, const ListedArgument& argument,
                      const std::string& prefix) {
  const CompletionKind& completion = argument.declaration->completion;
  if (completion.kind == CompletionKind::Kind::None && argument.kind() == ArgumentKind::Flag) return;
  out += argument.kind() == ArgumentKind::Positional ? " -" : " -r";
  switch (completion.kind) {
  case CompletionKind::Kind::None:
    out += "fka ''";
    return;
  case CompletionKind::Kind::List:
    out += "fka '";
    text::appendJoinedParts(out, completion.values, " ", [](std::string& out, std::string_view value) {
      appendWord(out, value, QuoteStyle::Fish, 1);
    });
    out += '\'';
    return;
  case CompletionKind::Kind::File: {
    if (completion.values.empty()) {
      out += 'F';
      return;
    }
    const std::string_view directory = "(string replace -r -- '[^/]*$' '' (commandline -t))";
    out += "fa '(";
    if (completion.values.size() == 1) {
      appendQuoted(out, "set -l files ", detail::kFishQuotes);
      appendQuoted(out, directory, detail::kFishQuotes);
      appendQuoted(out, "*.'", detail::kFishQuotes);
      appendQuoted(out, completion.values.front(), detail::kFishQuotes, 2);
      appendQuoted(out, "'", detail::kFishQuotes);
    } else {
      appendQuoted(out, "set -l exts", detail::kFishQuotes);
      for (std::string_view extension : completion.values) {
        appendQuoted(out, " '", detail::kFishQuotes);
        appendQuoted(out, extension, detail::kFishQuotes, 2);
        appendQuoted(out, "'", detail::kFishQuotes);
      }
      appendQuoted(out, "; set -l files ", detail::kFishQuotes);
      appendQuoted(out, directory, detail::kFishQuotes);
      appendQuoted(out, "*.$exts", detail::kFishQuotes);
    }
    appendQuoted(out, "; printf '%s\\n' $files; __fish_complete_directories (commandline -t)",
                 detail::kFishQuotes);
    out += ")'";
    return;
  }
  case CompletionKind::Kind::Directory:
    out += "fa '(";
    out += prefix;
    out += "_complete_directories)'";
    return;
  case CompletionKind::Kind::ShellCommand:
    out += "fka '(";
    appendQuoted(out, completion.command, detail::kFishQuotes);
    out += ")'";
    return;
  case CompletionKind::Kind::Custom:
  case CompletionKind::Kind::CustomAsync:
  case CompletionKind::Kind::CustomDeprecated:
    out += "fka '(";
    out += prefix;
    out += "_custom_completion ";
    detail::appendCallbackWords(out, command, argument, QuoteStyle::Fish, 1);
    if (completion.kind != CompletionKind::Kind::CustomDeprecated) {
      out += " (count (";
      out += prefix;
      out += "_tokens -pc)) (";
      out += prefix;
      out += "_tokens -tC)";
    }
    out += ")'";
    return;
  }
}

// Appends the start of every `complete` line of `command`: the root's name and the condition
// function called with the command path, a double-quoted text inside the single-quoted condition.
void appendLineStart(std::string& out, const CommandNode& command, const std::string& prefix) {
  out += "\ncomplete -c ";
  appendQuotedText(out, command.words.front());
  out += " -n '";
  out += prefix;
  out += "_should_offer_completions_for \"";
  text::appendJoinedParts(out, command.words, " ", [](std::string& out, std::string_view name) {
    appendQuoted(out, name, kConditionPathQuotes, 1);
  });
  out += '"';
}

void appendCompleteLines(std::string& out, const CommandNode& command, const std::string& prefix) {
  // Every line of the command starts alike: the first start is written, the others are copies.
  std::optional<detail::WrittenText> lineStart;
  auto startLine = [&] {
    if (lineStart) {
      lineStart->copyTo(out);
      return;
    }
    const std::size_t at = out.size();
    appendLineStart(out, command, prefix);
    lineStart = detail::WrittenText::since(out, at);
  };
  std::size_t positionalNumber = 0;
  for (const ListedArgument& argument : command.listedArguments(true)) {
    if (!isCompleted(argument)) continue;
    startLine();
    if (argument.kind() == ArgumentKind::Positional) {
      out += ' ';
      text::appendDecimal(out, ++positionalNumber);
    }
    out += '\'';
    for (const ArgumentName& name : argument.names) {
      out += name.kind == ArgumentName::Kind::Long    ? " -l "
             : name.kind == ArgumentName::Kind::Short ? " -s "
                                                      : " -o ";
      appendQuotedText(out, name.text);
    }
    if (!argument.names.empty() && !argument.declaration->abstract.empty()) {
      out += " -d ";
      appendQuotedText(out, argument.declaration->abstract);
    }
    appendValueToken(out, command, argument, prefix);
  }
  const ListedChildren subcommands = detail::scriptSubcommands(command);
  for (const CommandNode& subcommand : subcommands) {
    startLine();
    out += ' ';
    text::appendDecimal(out, positionalNumber + 1);
    out += "' -fa '";
    appendWord(out, subcommand.name, QuoteStyle::Fish, 1);
    out += "' -d ";
    appendQuotedText(out, subcommand.declaration->abstract);
  }
  for (const CommandNode& subcommand : subcommands)
    appendCompleteLines(out, subcommand, prefix);
}

} // namespace

void appendFishScript(std::string& out, const CommandNode& root) {
  const std::string prefix = detail::scriptPrefix(root);
  kConditionStart.appendTo(out, prefix);
  appendCaseBlock(out, root, prefix, 4);
  kConditionEnd.appendTo(out, prefix);
  out += "\ncomplete -c ";
  appendQuotedText(out, root.name);
  out += " -f";
  appendCompleteLines(out, root, prefix);
}

} // namespace cairn
