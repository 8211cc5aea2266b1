#include "cli/completion/script_common.hpp"

#include <algorithm>
#include <span>

#include "cli/completion/callback.hpp"
#include "cli/model/built_ins.hpp"
#include "cli/model/naming.hpp"
#include "cli/text/strings.hpp"

namespace cairn::detail {
namespace {

// What stands for `c` inside one more pair of `style`'s single quotes; empty when `c` stands for
// itself.
std::string_view quotedForm(char c, QuoteStyle style) {
  if (c == '\'') return style == QuoteStyle::Posix ? "'\\''" : "\\'";
  if (c == '\\' && style == QuoteStyle::Fish) return "\\\\";
  return {};
}

// Appends `c` inside `depth` pairs of quotes: the innermost pair escapes it, the next one
// escapes that escape, and so on.
void appendQuotedCharacter(std::string& out, char c, QuoteStyle style, int depth) {
  std::string_view form = depth > 0 ? quotedForm(c, style) : std::string_view();
  if (form.empty()) {
    out += c;
    return;
  }
  for (char inner : form)
    appendQuotedCharacter(out, inner, style, depth - 1);
}

// The number of bytes at the start of `text` that stand for themselves under `rule`. Nearly every
// byte of a script's texts does, so four are looked up at each step of the loop.
std::size_t plainRun(std::string_view text, const QuoteRule& rule) {
  std::size_t run = 0;
  for (; run + 4 <= text.size(); run += 4)
    if (rule.stopsAt(text[run]) || rule.stopsAt(text[run + 1]) || rule.stopsAt(text[run + 2]) ||
        rule.stopsAt(text[run + 3]))
      break;
  while (run < text.size() && !rule.stopsAt(text[run]))
    ++run;
  return run;
}

bool isNonEmptyOf(std::string_view text, const CharacterSet& characters) {
  for (char c : text)
    if (!characters.contains(c)) return false;
  return !text.empty();
}

} // namespace

std::string_view newlineForm(QuoteStyle style) {
  return style == QuoteStyle::Posix ? "'$'\\n''" : "'\\n'";
}

bool isPlainName(std::string_view text) {
  static constexpr CharacterSet kPlainNameCharacters(
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-");
  return isNonEmptyOf(text, kPlainNameCharacters);
}

bool isPlainWord(std::string_view text) {
  // "=" and "~" are left out: zsh expands a word that starts with either.
  static constexpr CharacterSet kPlainWordCharacters(
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-@:,+/");
  return isNonEmptyOf(text, kPlainWordCharacters);
}

void appendQuoted(std::string& out, std::string_view text, const QuoteRule& rule, int depth) {
  // The characters up to the next one that needs care stand for themselves.
  while (!text.empty()) {
    const std::size_t run = plainRun(text, rule);
    out.append(text.data(), run);
    if (run == text.size()) return;
    const char c = text[run];
    text.remove_prefix(run + 1);
    if (c == '\n') {
      out += newlineForm(rule.style());
      continue;
    }
    if (rule.isBackslashed(c)) appendQuotedCharacter(out, '\\', rule.style(), depth);
    appendQuotedCharacter(out, c, rule.style(), depth);
  }
}

void appendWord(std::string& out, std::string_view text, QuoteStyle style, int depth) {
  // The characters of a plain word stand for themselves inside any quotes.
  if (isPlainWord(text)) {
    out += text;
    return;
  }
  appendQuotedCharacter(out, '\'', style, depth);
  for (char c : text) {
    // The word's own quotes hold the newline form, which the outer quotes then escape.
    if (c == '\n')
      appendQuoted(out, newlineForm(style), plainRule(style), depth);
    else
      appendQuotedCharacter(out, c, style, depth + 1);
  }
  appendQuotedCharacter(out, '\'', style, depth);
}

void appendQuotedName(std::string& out, const ArgumentName& name, const QuoteRule& rule, int depth) {
  out += dashesOf(name);
  appendQuoted(out, name.text, rule, depth);
}

void appendNameWord(std::string& out, const ArgumentName& name, QuoteStyle style, int depth) {
  // Dashes followed by a plain word, or by nothing, make a plain word.
  if (name.text.empty() || isPlainWord(name.text)) {
    appendSpelledName(out, name);
    return;
  }
  appendWord(out, spelledName(name), style, depth);
}

void PrefixedText::appendTo(std::string& out, std::string_view prefix) const {
  text::appendJoined(out, std::span(pieces_.data(), count_), prefix);
}

std::string scriptPrefix(const CommandNode& root) {
  std::string prefix = "__";
  appendFunctionNamePart(prefix, root.name);
  return prefix;
}

void appendFunctionNamePart(std::string& out, std::string_view name) {
  if (isPlainName(name)) {
    out += name;
    return;
  }
  // "@" never occurs in a plain name, so an encoded name cannot meet a plain one.
  out += '@';
  out += text::hexBytes(name);
}

namespace {

// One step down the command path in a function name: "_" and the command name's part.
void appendFunctionNameStep(std::string& out, std::string_view name) {
  out += '_';
  appendFunctionNamePart(out, name);
}

} // namespace

void appendCommandFunctionName(std::string& out, const CommandNode& command) {
  for (std::string_view name : command.words)
    appendFunctionNameStep(out, name);
}

WrittenText appendSubcommandFunctionName(std::string& out, const WrittenText& parentName,
                                         const CommandNode& subcommand) {
  const std::size_t at = out.size();
  parentName.copyTo(out);
  appendFunctionNameStep(out, subcommand.name);
  return WrittenText::since(out, at);
}

void appendSubcommandCaseEntries(std::string& out, const WrittenText& functionName,
                                 const ListedChildren& subcommands, std::string_view indent,
                                 std::string_view comment, std::string_view nameWord) {
  // The entry's lines after its pattern, calling the command's function name followed by
  // `appendLast`'s text.
  auto appendEntryBody = [&](auto appendLast) {
    out += ")\n";
    if (!comment.empty()) {
      out += indent;
      out += "    ";
      out += comment;
      out += '\n';
    }
    out += indent;
    out += "    \"";
    functionName.copyTo(out);
    appendLast();
    out += "\"\n";
    out += indent;
    out += "    ;;\n";
  };

  bool anyPlain = false;
  for (const CommandNode& subcommand : subcommands) {
    if (!isPlainName(subcommand.name)) continue;
    out += anyPlain ? "|" : indent;
    anyPlain = true;
    out += subcommand.name;
  }
  if (anyPlain)
    appendEntryBody([&] {
      out += '_';
      out += nameWord;
    });
  for (const CommandNode& subcommand : subcommands) {
    if (isPlainName(subcommand.name)) continue;
    out += indent;
    out += '\'';
    appendQuoted(out, subcommand.name, kPosixQuotes);
    out += '\'';
    appendEntryBody([&] { appendFunctionNameStep(out, subcommand.name); });
  }
}

void appendCallbackWords(std::string& out, const CommandNode& command, const ListedArgument& argument,
                         QuoteStyle style, int depth) {
  out += kCompletionMarker;
  // The root's name is left out: the program knows it.
  for (std::size_t i = 1; i < command.words.size(); ++i) {
    out += ' ';
    appendWord(out, command.words[i], style, depth);
  }
  out += ' ';
  out += kCallbackSeparator;
  out += ' ';

  if (const ArgumentName* preferred = argument.preferredName()) {
    appendNameWord(out, *preferred, style, depth);
  } else if (argument.kind() == ArgumentKind::Positional) {
    std::size_t before = 0;
    for (const ArgumentNode& declared : command.arguments) {
      if (declared.declaration == argument.declaration) break;
      if (declared.kind() == ArgumentKind::Positional) ++before;
    }
    out += kPositionalIdentifierPrefix;
    text::appendDecimal(out, before);
  } else {
    out += "---";
  }
}

std::size_t positionalCount(const CommandNode& command) {
  return static_cast<std::size_t>(
      std::count_if(command.arguments.begin(), command.arguments.end(),
                    [](const ArgumentNode& a) { return a.kind() == ArgumentKind::Positional; }));
}

} // namespace cairn::detail
