#include "cli/dump/man_page.hpp"

#include <vector>

#include "cli/model/naming.hpp"
#include "cli/text/graphemes.hpp"
#include "cli/text/strings.hpp"

namespace cli {
namespace {

// Escapes text for roff: backslashes, hyphens (so that options keep their plain hyphen-minus),
// double quotes (which would end a macro argument), and a control character ("." or "'") at the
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
    } else if (c == '"') {
      out += "\\(dq";
    } else {
      out += c;
    }
    lineStart = c == '\n';
  }
  return out;
}

// A macro takes one line: a line feed in one of its arguments becomes a space.
std::string oneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\n') c = ' ';
  return out;
}

// One macro argument: quoted, so that spaces stay inside it.
std::string quoted(std::string_view text) {
  return "\"" + roff(oneLine(text)) + "\"";
}

// A macro argument that is not text to set but a value, such as a date: only backslashes and
// double quotes are escaped, so that its hyphens stay plain characters.
std::string quotedValue(std::string_view text) {
  std::string out = "\"";
  for (char c : oneLine(text)) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '"') {
      out += "\\(dq";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Input lines of running text stay within this many bytes, which manual page linters ask for;
// roff fills the paragraph again anyway.
constexpr std::size_t kMaxLineBytes = 80;

// One line of running text, broken at spaces into input lines of at most `kMaxLineBytes`
// escaped bytes (a longer word keeps a line of its own).
void appendFilledLine(std::string& out, std::string_view line) {
  std::string pending;
  std::size_t start = 0;
  while (start < line.size()) {
    std::size_t end = line.find(' ', start);
    if (end == std::string_view::npos) end = line.size();
    std::string_view word = line.substr(start, end - start);
    start = end + 1;
    if (word.empty()) continue;
    std::string candidate = pending.empty() ? std::string(word) : pending + " " + std::string(word);
    if (!pending.empty() && roff(candidate).size() > kMaxLineBytes) {
      out += roff(pending) + "\n";
      pending = std::string(word);
    } else {
      pending = candidate;
    }
  }
  if (!pending.empty()) out += roff(pending) + "\n";
}

// Running text, each line of `text` filled by `appendFilledLine`, trailing blanks dropped (roff
// keeps them as spaces). An empty line starts a new paragraph with `paragraph`, as roff would
// otherwise print it as a blank line in the middle of filled text.
void appendText(std::string& out, std::string_view text, std::string_view paragraph) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
      line.remove_suffix(1);
    if (line.empty()) {
      if (end < text.size()) out += std::string(paragraph) + "\n";
    } else {
      appendFilledLine(out, line);
    }
    start = end + 1;
  }
}

std::string commandPath(const CommandDescription& command) {
  return text::join(commandWords(command), " ");
}

std::vector<std::string> quotedNames(const ArgumentDescription& argument) {
  std::vector<std::string> names;
  for (const ArgumentName& name : argument.names)
    names.push_back(quoted(spelledName(name)));
  return names;
}

// The argument as a synopsis shows it: names in bold and a value in italics, an optional one in
// brackets and a repeating one followed by "...". The alternating-font macros put roman text
// between the bold names or after the italic value.
void appendSynopsisArgument(std::string& out, const ArgumentDescription& argument) {
  bool optional = argument.isOptional;
  std::string close = std::string(argument.isRepeating ? " ..." : "") + (optional ? "]" : "");
  std::string closing = close.empty() ? "" : " " + quoted(close);
  if (argument.kind == ArgumentKind::Positional) {
    if (optional) {
      out += ".RI \"[\" " + quoted(argument.valueName) + closing + "\n";
    } else {
      out += (close.empty() ? ".I " : ".IR ") + quoted(argument.valueName) + closing + "\n";
    }
    return;
  }
  std::string names = optional ? ".RB \"[\" " : ".BR ";
  names += text::join(quotedNames(argument), " \"|\" ");
  if (argument.kind == ArgumentKind::Option) {
    out += names + "\n" + (close.empty() ? ".I " : ".IR ") + quoted(argument.valueName) + closing + "\n";
  } else {
    out += names + closing + "\n";
  }
}

bool hasDisplayedArguments(const CommandDescription& command) {
  for (const ArgumentDescription& argument : command.arguments)
    if (argument.shouldDisplay) return true;
  return false;
}

bool hasDisplayedSubcommands(const CommandDescription& command) {
  for (const CommandDescription& sub : command.subcommands)
    if (sub.shouldDisplay) return true;
  return false;
}

// One synopsis per displayed command, the command's arguments hanging after its path.
void appendSynopsis(std::string& out, const CommandDescription& command) {
  out += ".SY " + quoted(commandPath(command)) + "\n";
  for (const ArgumentDescription& argument : command.arguments)
    if (argument.shouldDisplay) appendSynopsisArgument(out, argument);
  if (hasDisplayedSubcommands(command)) {
    out += command.defaultSubcommand ? ".RI [ subcommand ]\n" : ".I subcommand\n";
  }
  out += ".YS\n";
  for (const CommandDescription& sub : command.subcommands)
    if (sub.shouldDisplay) appendSynopsis(out, sub);
}

// The term of an argument's entry: its names, and its value in italics.
std::string entryTerm(const ArgumentDescription& argument) {
  if (argument.kind == ArgumentKind::Positional) return ".I " + quoted(argument.valueName);
  std::string names = text::join(spelledNames(argument), ", ");
  if (argument.kind == ArgumentKind::Flag) return ".B " + quoted(names);
  return ".BI " + quoted(names + " ") + " " + quoted(argument.valueName);
}

void appendArguments(std::string& out, const CommandDescription& command) {
  for (const ArgumentDescription& argument : command.arguments) {
    if (!argument.shouldDisplay) continue;
    out += ".TP\n" + entryTerm(argument) + "\n";
    appendText(out, argument.abstract, ".IP");
    if (!argument.discussion.empty()) {
      out += ".IP\n";
      appendText(out, argument.discussion, ".IP");
    }
  }
}

void appendCommands(std::string& out, const CommandDescription& command) {
  for (const CommandDescription& sub : command.subcommands) {
    if (!sub.shouldDisplay) continue;
    out += ".SS " + quoted(commandPath(sub)) + "\n";
    appendText(out, sub.abstract, ".PP");
    if (!sub.discussion.empty()) {
      out += ".PP\n";
      appendText(out, sub.discussion, ".PP");
    }
    appendArguments(out, sub);
    appendCommands(out, sub);
  }
}

void appendBlocks(std::string& out, std::span<const ManualBlock> blocks) {
  bool first = true;
  for (const ManualBlock& block : blocks) {
    switch (block.kind) {
    case ManualBlock::Kind::Text:
      // A section starts a paragraph by itself.
      if (!first) out += ".PP\n";
      appendText(out, block.text, ".PP");
      break;
    case ManualBlock::Kind::Term:
      out += ".TP\n.B " + quoted(block.term) + "\n";
      appendText(out, block.text, ".IP");
      break;
    case ManualBlock::Kind::Display:
      out += ".IP\n.EX\n";
      if (!block.text.empty()) out += roff(block.text) + "\n";
      out += ".EE\n";
      break;
    }
    first = false;
  }
}

} // namespace

std::string manPage(const CommandDescription& root, const ManualText& text) {
  std::string out = ".TH " + quoted(text::uppercased(root.commandName)) + " " + quoted(text.section) + " " +
                    quotedValue(text.date) + " " + quoted(text.source) + " " + quoted(text.manual) + "\n";
  std::string_view summary = text.summary.empty() ? std::string_view(root.abstract) : text.summary;
  out += ".SH NAME\n" + roff(root.commandName);
  if (!summary.empty()) out += " \\- " + roff(oneLine(summary));
  out += "\n.SH SYNOPSIS\n";
  appendSynopsis(out, root);

  out += ".SH DESCRIPTION\n";
  if (!text.description.empty()) {
    appendBlocks(out, text.description);
  } else {
    appendText(out, root.abstract.empty() ? std::string_view(root.commandName) : root.abstract, ".PP");
    if (!root.discussion.empty()) {
      out += ".PP\n";
      appendText(out, root.discussion, ".PP");
    }
  }
  if (hasDisplayedArguments(root)) {
    out += ".SH OPTIONS\n";
    appendArguments(out, root);
  }
  if (hasDisplayedSubcommands(root)) {
    out += ".SH COMMANDS\n";
    appendCommands(out, root);
  }
  for (const ManualSection& section : text.sections) {
    out += ".SH " + quoted(section.title) + "\n";
    appendBlocks(out, section.blocks);
  }
  if (!text.seeAlso.empty()) {
    out += ".SH SEE ALSO\n";
    for (std::size_t i = 0; i < text.seeAlso.size(); ++i) {
      out += ".BR " + quoted(text.seeAlso[i].name) + " " +
             quoted("(" + std::string(text.seeAlso[i].section) + ")");
      if (i + 1 < text.seeAlso.size()) out += " ,";
      out += "\n";
    }
  }
  return out;
}

} // namespace cli
