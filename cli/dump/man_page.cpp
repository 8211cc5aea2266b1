#include "cli/dump/man_page.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <vector>

#include "cli/model/built_ins.hpp"
#include "cli/model/naming.hpp"
#include "cli/text/graphemes.hpp"
#include "cli/text/strings.hpp"

namespace cli {
namespace {

// The roff escape of a character beyond ASCII, e.g. "\\[u00E9]" for "é"; "\\[uFFFD]" (the
// replacement character) for a byte that is not valid UTF-8.
void appendUnicodeEscape(std::string& out, std::int32_t codepoint) {
  char digits[8];
  std::uint32_t value = codepoint < 0 ? 0xFFFD : static_cast<std::uint32_t>(codepoint);
  auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), value, 16);
  static_cast<void>(error);
  out += "\\[u";
  out.append(std::size_t{4} - std::min<std::size_t>(4, static_cast<std::size_t>(end - digits)), '0');
  for (const char* digit = digits; digit != end; ++digit)
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(*digit)));
  out += ']';
}

// Escapes text for roff: backslashes, hyphens (so that options keep their plain hyphen-minus),
// double quotes (which would end a macro argument), and a control character ("." or "'") at the
// start of a line, which roff would take as a request. A tab becomes a space, any other control
// character, which roff cannot set, shows in caret notation ("^A" for 0x01, "^?" for 0x7f), and
// every character beyond ASCII is a Unicode escape (`appendUnicodeEscape`), so that the page is
// plain ASCII: `roff(".a-b\tc\x01é")` gives "\\&.a\\-b c^A\\[u00E9]".
std::string roff(std::string_view text) {
  std::string out;
  bool lineStart = true;
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
    if (static_cast<unsigned char>(c) >= 0x80) {
      text::CodePoint character = text::codePointAt(text, at);
      appendUnicodeEscape(out, character.codepoint);
      at += character.length;
      lineStart = false;
      continue;
    }
    ++at;
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\' || c == '\x1c') {
      // The caret notation of 0x1c is "^\".
      out += c == '\x1c' ? "^\\e" : "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else if (c == '"') {
      out += "\\(dq";
    } else if (c == '\t') {
      out += ' ';
    } else if ((c < ' ' && c != '\n') || c == '\x7f') {
      out += '^';
      out += c == '\x7f' ? '?' : static_cast<char>(c + '@');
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
// escaped bytes (a longer word keeps a line of its own). A tab separates words like a space, so
// that no input line ends in the space that a tab is set as.
void appendFilledLine(std::string& out, std::string_view line) {
  std::string pending;
  std::size_t start = 0;
  while (start < line.size()) {
    std::size_t end = line.find_first_of(" \t", start);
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

// True when `text` has something to set: a character other than spaces, tabs and line feeds.
bool hasText(std::string_view text) {
  return text.find_first_not_of(" \t\n") != std::string_view::npos;
}

// Starts a new paragraph with the macro `paragraph`, unless nothing of the current one has been
// set yet: right after a heading or a paragraph macro roff starts one by itself, and linters
// flag the macro that would start an empty one.
void appendParagraphBreak(std::string& out, std::string_view paragraph) {
  std::size_t lineStart = out.size() > 1 ? out.rfind('\n', out.size() - 2) : std::string::npos;
  std::string_view last = std::string_view(out).substr(lineStart == std::string::npos ? 0 : lineStart + 1);
  for (std::string_view opening : {".SH", ".SS", ".PP\n", ".IP\n", ".TP\n"})
    if (last.starts_with(opening)) return;
  out += paragraph;
  out += '\n';
}

// Running text, each line of `text` filled by `appendFilledLine`, trailing blanks dropped (roff
// keeps them as spaces). Empty lines between lines of text start a new paragraph with
// `paragraph` (`appendParagraphBreak`), as roff would otherwise print them as blank lines in the
// middle of filled text; empty lines before the first and after the last line of text set nothing.
void appendText(std::string& out, std::string_view text, std::string_view paragraph) {
  bool written = false;
  bool breakDue = false;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
      line.remove_suffix(1);
    if (line.empty()) {
      breakDue = written;
    } else {
      if (breakDue) appendParagraphBreak(out, paragraph);
      appendFilledLine(out, line);
      written = true;
      breakDue = false;
    }
    start = end + 1;
  }
}

std::string commandPath(const CommandNode& command) {
  return text::join(command.words, " ");
}

// The value name of `argument`, quoted as one macro argument.
std::string quotedValueName(const ListedArgument& argument) {
  std::string valueName;
  argument.appendValueName(valueName);
  return quoted(valueName);
}

// The argument as a synopsis shows it: names in bold and a value in italics, an optional one in
// brackets and a repeating one followed by "...". The alternating-font macros put roman text
// between the bold names or after the italic value.
void appendSynopsisArgument(std::string& out, const ListedArgument& argument) {
  bool optional = argument.mayBeLeftOut;
  std::string close = std::string(argument.declaration->isRepeating ? " ..." : "") + (optional ? "]" : "");
  std::string closing = close.empty() ? "" : " " + quoted(close);
  if (argument.kind() == ArgumentKind::Positional) {
    if (optional) {
      out += ".RI \"[\" " + quotedValueName(argument) + closing + "\n";
    } else {
      out += (close.empty() ? ".I " : ".IR ") + quotedValueName(argument) + closing + "\n";
    }
    return;
  }
  out += optional ? ".RB \"[\"" : ".BR";
  // A named argument without a name (a fault of its definition) adds no word.
  if (!argument.names.empty()) out += ' ';
  text::appendJoinedParts(out, argument.names, " \"|\" ", [](std::string& out, const ArgumentName& name) {
    out += quoted(spelledName(name));
  });
  if (argument.kind() == ArgumentKind::Option) {
    out += "\n" + std::string(close.empty() ? ".I " : ".IR ") + quotedValueName(argument) + closing + "\n";
  } else {
    out += closing + "\n";
  }
}

bool hasDisplayedPositionals(const CommandNode& command) {
  for (const ListedArgument& argument : command.listedArguments(true))
    if (argument.kind() == ArgumentKind::Positional) return true;
  return false;
}

// One synopsis per displayed command, the command's arguments hanging after its path.
void appendSynopsis(std::string& out, const CommandNode& command, const CommandNode& top) {
  out += ".SY " + quoted(commandPath(command)) + "\n";
  for (const ListedArgument& argument : command.listedArguments(true))
    appendSynopsisArgument(out, argument);
  const ListedChildren subcommands = command.listedChildren(top, true);
  if (!subcommands.empty()) {
    out += command.declaration->defaultSubcommand != nullptr ? ".RI [ subcommand ]\n" : ".I subcommand\n";
  }
  out += ".YS\n";
  for (const CommandNode& sub : subcommands)
    appendSynopsis(out, sub, top);
}

// The term of an argument's entry: its names, and its value in italics.
std::string entryTerm(const ListedArgument& argument) {
  if (argument.kind() == ArgumentKind::Positional) return ".I " + quotedValueName(argument);
  std::string names;
  text::appendJoinedParts(names, argument.names, ", ",
                          [](std::string& out, const ArgumentName& name) { appendSpelledName(out, name); });
  if (argument.kind() == ArgumentKind::Flag) return ".B " + quoted(names);
  return ".BI " + quoted(names + " ") + " " + quotedValueName(argument);
}

// The argument's abstract and discussion, each paragraph of the discussion indented with the
// entry's description.
void appendEntryText(std::string& out, const ListedArgument& argument) {
  appendText(out, argument.declaration->abstract, ".IP");
  if (hasText(argument.declaration->discussion)) {
    appendParagraphBreak(out, ".IP");
    appendText(out, argument.declaration->discussion, ".IP");
  }
}

// An entry of OPTIONS: an option or flag, listed once for every command that takes it with the
// same names, value and texts.
struct OptionEntry {
  std::string entry; // the rendered term and texts
  bool rootTakesIt = false;
  std::vector<const CommandNode*> commands; // the commands below the root that take it
};

void collectOptions(std::vector<OptionEntry>& entries, const CommandNode& command, const CommandNode& top) {
  for (const ListedArgument& argument : command.listedArguments(true)) {
    if (argument.kind() == ArgumentKind::Positional) continue;
    std::string entry = ".TP\n" + entryTerm(argument) + "\n";
    appendEntryText(entry, argument);
    auto found =
        std::find_if(entries.begin(), entries.end(), [&](const OptionEntry& e) { return e.entry == entry; });
    if (found == entries.end())
      found = entries.insert(entries.end(), OptionEntry{.entry = std::move(entry), .commands = {}});
    if (&command == &top) {
      found->rootTakesIt = true;
    } else {
      found->commands.push_back(&command);
    }
  }
  for (const CommandNode& sub : command.listedChildren(top, true))
    collectOptions(entries, sub, top);
}

// "a, b or c" for the texts {"a", "b", "c"}.
std::string alternatives(std::span<const std::string_view> texts) {
  if (texts.size() < 2) return text::join(texts, "");
  return text::join(texts.first(texts.size() - 1), ", ") + " or " + std::string(texts.back());
}

// The requests that every command answers besides its own options: the completion script,
// whose shell name is optional, and the JSON description. Each has a second paragraph, which also
// ends the description before it for readers that take an entry up to the next paragraph macro.
void appendBuiltInOptions(std::string& out, std::span<const std::string_view> shells) {
  // Bold name, then the value in italics between roman brackets, on the one line of the term.
  out += ".TP\n.BR " + quoted("--" + std::string(builtIn(BuiltInKind::CompletionScript).name)) + " \" [\\fI" +
         roff("shell") + "\\fR]\"\n";
  appendText(out,
             shells.empty()
                 ? "Write the completion script for the named shell."
                 : "Write the completion script for the named shell: " + alternatives(shells) + ".",
             ".IP");
  out += ".IP\n";
  appendText(out,
             "The shell's name follows as the next word or after \"=\"; without it, the shell is the last "
             "part of the path in the SHELL environment variable. The option counts anywhere before \"--\", "
             "and the script covers every command.",
             ".IP");
  out += ".TP\n.B " + quoted("--" + std::string(builtIn(BuiltInKind::DumpHelp).name)) + "\n";
  appendText(out, "Write a JSON description of the command and the commands below it.", ".IP");
  out += ".IP\n";
  appendText(out, "Every command takes it; a help option on the same command line wins over it.", ".IP");
}

// OPTIONS: every option and flag of the displayed commands in the order of the tree, each with
// the commands that take it when the root does not, then the built-in requests.
void appendOptions(std::string& out, const CommandNode& root, std::span<const std::string_view> shells) {
  std::vector<OptionEntry> entries;
  collectOptions(entries, root, root);
  for (const OptionEntry& entry : entries) {
    out += entry.entry;
    if (entry.rootTakesIt) continue;
    out += ".IP\n";
    std::string usedWith = "Used with ";
    text::appendJoinedParts(usedWith, entry.commands, ", ", [](std::string& out, const CommandNode* command) {
      text::appendJoined(out, command->words, " ");
    });
    usedWith += '.';
    appendText(out, usedWith, ".IP");
  }
  appendBuiltInOptions(out, shells);
}

// The positional arguments of a command, which OPTIONS does not list.
void appendPositionals(std::string& out, const CommandNode& command) {
  for (const ListedArgument& argument : command.listedArguments(true)) {
    if (argument.kind() != ArgumentKind::Positional) continue;
    out += ".TP\n" + entryTerm(argument) + "\n";
    appendEntryText(out, argument);
  }
}

void appendCommands(std::string& out, const CommandNode& command, const CommandNode& top) {
  for (const CommandNode& sub : command.listedChildren(top, true)) {
    out += ".SS " + quoted(commandPath(sub)) + "\n";
    appendText(out, sub.declaration->abstract, ".PP");
    if (hasText(sub.declaration->discussion)) {
      appendParagraphBreak(out, ".PP");
      appendText(out, sub.declaration->discussion, ".PP");
    }
    appendPositionals(out, sub);
    appendCommands(out, sub, top);
  }
}

void appendBlocks(std::string& out, std::span<const ManualBlock> blocks) {
  for (const ManualBlock& block : blocks) {
    switch (block.kind) {
    case ManualBlock::Kind::Text:
      if (!hasText(block.text)) break;
      appendParagraphBreak(out, ".PP");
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
  }
}

} // namespace

std::string manPage(const CommandNode& root, const ManualText& text) {
  const CommandSpec& declaration = *root.declaration;
  std::string out = ".TH " + quoted(text::uppercased(root.name)) + " " + quoted(text.section) + " " +
                    quotedValue(text.date) + " " + quoted(text.source) + " " + quoted(text.manual) + "\n";
  std::string_view summary = text.summary.empty() ? declaration.abstract : text.summary;
  // The NAME line is one input line, without the trailing blanks that roff would keep.
  std::string nameLine = roff(oneLine(root.name));
  if (!summary.empty()) nameLine += " \\- " + roff(oneLine(summary));
  while (!nameLine.empty() && nameLine.back() == ' ')
    nameLine.pop_back();
  out += ".SH NAME\n" + nameLine + "\n.SH SYNOPSIS\n";
  appendSynopsis(out, root, root);

  out += ".SH DESCRIPTION\n";
  if (!text.description.empty()) {
    appendBlocks(out, text.description);
  } else {
    appendText(out, hasText(declaration.abstract) ? declaration.abstract : std::string_view(root.name),
               ".PP");
    if (hasText(declaration.discussion)) {
      appendParagraphBreak(out, ".PP");
      appendText(out, declaration.discussion, ".PP");
    }
  }
  if (hasDisplayedPositionals(root)) {
    out += ".SH ARGUMENTS\n";
    appendPositionals(out, root);
  }
  out += ".SH OPTIONS\n";
  appendOptions(out, root, text.completionShells);
  if (!root.listedChildren(root, true).empty()) {
    out += ".SH COMMANDS\n";
    appendCommands(out, root, root);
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
