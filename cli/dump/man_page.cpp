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

namespace cairn {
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

// Where escaped text stands on a line of roff input: running text from the start of a line, its
// line feeds kept; or one line (a macro argument takes one), a line feed becoming a space, from the
// start of the line or after other text.
enum class RoffPlace { Lines, OneLine, InLine };

// Appends text escaped for roff: backslashes, hyphens (so that options keep their plain
// hyphen-minus), double quotes (which would end a macro argument), and a control character ("."
// or "'") at the start of a line, which roff would take as a request. A tab becomes a space, any
// other control character, which roff cannot set, shows in caret notation ("^A" for 0x01, "^?"
// for 0x7f), and every character beyond ASCII is a Unicode escape (`appendUnicodeEscape`), so that
// the page is plain ASCII: ".a-b\tc\x01é" appends "\\&.a\\-b c^A\\[u00E9]".
void appendRoff(std::string& out, std::string_view text, RoffPlace place = RoffPlace::Lines) {
  bool lineStart = place != RoffPlace::InLine;
  for (std::size_t at = 0; at < text.size();) {
    char c = text[at];
    if (static_cast<unsigned char>(c) >= 0x80) {
      text::CodePoint character = text::codePointAt(text, at);
      appendUnicodeEscape(out, character.codepoint);
      at += character.length;
      lineStart = false;
      continue;
    }
    ++at;
    if (c == '\n' && place != RoffPlace::Lines) c = ' ';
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
}

// One macro argument: quoted, so that spaces stay inside it.
void appendQuoted(std::string& out, std::string_view text) {
  out += '"';
  appendRoff(out, text, RoffPlace::OneLine);
  out += '"';
}

// A macro argument that is not text to set but a value, such as a date: only backslashes and
// double quotes are escaped, so that its hyphens stay plain characters.
void appendQuotedValue(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '"') {
      out += "\\(dq";
    } else {
      out += c == '\n' ? ' ' : c;
    }
  }
  out += '"';
}

// A name as it is written, "--name" or "-n", escaped; it starts with a dash, which takes no
// escape for the start of a line.
void appendRoffName(std::string& out, const ArgumentName& name) {
  appendRoff(out, dashesOf(name), RoffPlace::InLine);
  appendRoff(out, name.text, RoffPlace::InLine);
}

// The name as one macro argument.
void appendQuotedName(std::string& out, const ArgumentName& name) {
  out += '"';
  appendRoffName(out, name);
  out += '"';
}

// Input lines of running text stay within this many bytes, which manual page linters ask for;
// roff fills the paragraph again anyway.
constexpr std::size_t kMaxLineBytes = 80;

// One line of running text, broken at spaces into input lines of at most `kMaxLineBytes`
// escaped bytes (a longer word keeps a line of its own). A tab separates words like a space, so
// that no input line ends in the space that a tab is set as.
void appendFilledLine(std::string& out, std::string_view line) {
  std::size_t lineFrom = out.size(); // where the input line being filled starts
  bool started = false;
  std::size_t start = 0;
  while (start < line.size()) {
    std::size_t end = line.find_first_of(" \t", start);
    if (end == std::string_view::npos) end = line.size();
    std::string_view word = line.substr(start, end - start);
    start = end + 1;
    if (word.empty()) continue;
    if (!started) {
      appendRoff(out, word, RoffPlace::OneLine);
      started = true;
      continue;
    }
    // The word joins the line, unless that makes the line too long: then it starts the next one.
    const std::size_t wordFrom = out.size();
    out += ' ';
    appendRoff(out, word, RoffPlace::InLine);
    if (out.size() - lineFrom <= kMaxLineBytes) continue;
    out.resize(wordFrom);
    out += '\n';
    lineFrom = out.size();
    appendRoff(out, word, RoffPlace::OneLine);
  }
  if (started) out += '\n';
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

// The path of a command, its words separated by spaces, as one macro argument.
void appendQuotedPath(std::string& out, const CommandNode& command) {
  out += '"';
  RoffPlace place = RoffPlace::OneLine;
  for (std::string_view word : command.words) {
    if (place == RoffPlace::InLine) out += ' ';
    appendRoff(out, word, place);
    place = RoffPlace::InLine;
  }
  out += '"';
}

// The value name of `argument` as one macro argument.
void appendQuotedValueName(std::string& out, const ListedArgument& argument) {
  std::string valueName;
  argument.appendValueName(valueName);
  appendQuoted(out, valueName);
}

// What follows a synopsis argument in roman type: "..." after a repeating one, the bracket that
// closes an optional one, as one macro argument after a space (its characters need no escape).
void appendSynopsisClosing(std::string& out, const ListedArgument& argument) {
  const bool repeating = argument.declaration->isRepeating;
  if (!repeating && !argument.mayBeLeftOut) return;
  out += " \"";
  if (repeating) out += " ...";
  if (argument.mayBeLeftOut) out += ']';
  out += '"';
}

// The argument as a synopsis shows it: names in bold and a value in italics, an optional one in
// brackets and a repeating one followed by "...". The alternating-font macros put roman text
// between the bold names or after the italic value.
void appendSynopsisArgument(std::string& out, const ListedArgument& argument) {
  const bool optional = argument.mayBeLeftOut;
  const bool closed = optional || argument.declaration->isRepeating;
  if (argument.kind() == ArgumentKind::Positional) {
    out += optional ? ".RI \"[\" " : closed ? ".IR " : ".I ";
    appendQuotedValueName(out, argument);
    appendSynopsisClosing(out, argument);
    out += '\n';
    return;
  }
  out += optional ? ".RB \"[\"" : ".BR";
  // A named argument without a name (a fault of its definition) adds no word.
  if (!argument.names.empty()) out += ' ';
  text::appendJoinedParts(out, argument.names, " \"|\" ", appendQuotedName);
  if (argument.kind() == ArgumentKind::Option) {
    out += closed ? "\n.IR " : "\n.I ";
    appendQuotedValueName(out, argument);
  }
  appendSynopsisClosing(out, argument);
  out += '\n';
}

bool hasDisplayedPositionals(const CommandNode& command) {
  for (const ListedArgument& argument : command.listedArguments(true))
    if (argument.kind() == ArgumentKind::Positional) return true;
  return false;
}

// One synopsis per displayed command, the command's arguments hanging after its path.
void appendSynopsis(std::string& out, const CommandNode& command, const CommandNode& top) {
  out += ".SY ";
  appendQuotedPath(out, command);
  out += '\n';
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

// The term of an argument's entry, on a line of its own: its names, and its value in italics.
void appendEntryTerm(std::string& out, const ListedArgument& argument) {
  if (argument.kind() == ArgumentKind::Positional) {
    out += ".I ";
    appendQuotedValueName(out, argument);
    out += '\n';
    return;
  }
  out += argument.kind() == ArgumentKind::Flag ? ".B \"" : ".BI \"";
  text::appendJoinedParts(out, argument.names, ", ", appendRoffName);
  if (argument.kind() == ArgumentKind::Flag) {
    out += "\"\n";
    return;
  }
  out += " \" ";
  appendQuotedValueName(out, argument);
  out += '\n';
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
  std::size_t from = 0; // where its rendered term and texts start among the rendered entries
  std::size_t size = 0;
  bool rootTakesIt = false;
  std::vector<const CommandNode*> commands; // the commands below the root that take it
};

// Renders the entry of each option and flag of the displayed commands once, one after another
// into `rendered`, so that an entry equal to an earlier one is found and merged into it before the
// page lists the commands that take each.
void collectOptions(std::string& rendered, std::vector<OptionEntry>& entries, const CommandNode& command,
                    const CommandNode& top) {
  for (const ListedArgument& argument : command.listedArguments(true)) {
    if (argument.kind() == ArgumentKind::Positional) continue;
    const std::size_t from = rendered.size();
    rendered += ".TP\n";
    appendEntryTerm(rendered, argument);
    appendEntryText(rendered, argument);
    const std::string_view all = rendered;
    const std::string_view entry = all.substr(from);
    auto found = std::find_if(entries.begin(), entries.end(),
                              [&](const OptionEntry& e) { return all.substr(e.from, e.size) == entry; });
    if (found == entries.end()) {
      found = entries.insert(entries.end(), OptionEntry{.from = from, .size = entry.size(), .commands = {}});
    } else {
      rendered.resize(from);
    }
    if (&command == &top) {
      found->rootTakesIt = true;
    } else {
      found->commands.push_back(&command);
    }
  }
  for (const CommandNode& sub : command.listedChildren(top, true))
    collectOptions(rendered, entries, sub, top);
}

// "a, b or c" for the texts {"a", "b", "c"}.
void appendAlternatives(std::string& out, std::span<const std::string_view> texts) {
  if (texts.size() < 2) {
    text::appendJoined(out, texts, "");
    return;
  }
  text::appendJoined(out, texts.first(texts.size() - 1), ", ");
  out += " or ";
  out += texts.back();
}

// The requests that every command answers besides its own options: the completion script,
// whose shell name is optional, and the JSON description, with the texts of the built-in table.
// Each has a second paragraph, which also ends the description before it for readers that take an
// entry up to the next paragraph macro.
void appendBuiltInOptions(std::string& out, std::span<const std::string_view> shells) {
  const BuiltInRequest& script = builtIn(BuiltInKind::CompletionScript);
  // Bold name, then the value in italics between roman brackets, on the one line of the term.
  out += ".TP\n.BR ";
  appendQuotedName(out, ArgumentName::longName(std::string(script.name)));
  out += " \" [\\fI";
  appendRoff(out, "shell", RoffPlace::InLine);
  out += "\\fR]\"\n";
  std::string sentence(script.manualAbstract);
  if (!shells.empty()) {
    sentence += ": ";
    appendAlternatives(sentence, shells);
  }
  sentence += '.';
  appendText(out, sentence, ".IP");
  out += ".IP\n";
  appendText(out, script.manualDiscussion, ".IP");
  const BuiltInRequest& dump = builtIn(BuiltInKind::DumpHelp);
  out += ".TP\n.B ";
  appendQuotedName(out, ArgumentName::longName(std::string(dump.name)));
  out += '\n';
  appendText(out, dump.manualAbstract, ".IP");
  out += ".IP\n";
  appendText(out, dump.manualDiscussion, ".IP");
}

// OPTIONS: every option and flag of the displayed commands in the order of the tree, each with
// the commands that take it when the root does not, then the built-in requests.
void appendOptions(std::string& out, const CommandNode& root, std::span<const std::string_view> shells) {
  std::string rendered;
  std::vector<OptionEntry> entries;
  collectOptions(rendered, entries, root, root);
  std::string usedWith;
  for (const OptionEntry& entry : entries) {
    out.append(rendered, entry.from, entry.size);
    if (entry.rootTakesIt) continue;
    out += ".IP\n";
    usedWith = "Used with ";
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
    out += ".TP\n";
    appendEntryTerm(out, argument);
    appendEntryText(out, argument);
  }
}

void appendCommands(std::string& out, const CommandNode& command, const CommandNode& top) {
  for (const CommandNode& sub : command.listedChildren(top, true)) {
    out += ".SS ";
    appendQuotedPath(out, sub);
    out += '\n';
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
      out += ".TP\n.B ";
      appendQuoted(out, block.term);
      out += '\n';
      appendText(out, block.text, ".IP");
      break;
    case ManualBlock::Kind::Display:
      out += ".IP\n.EX\n";
      if (!block.text.empty()) {
        appendRoff(out, block.text);
        out += '\n';
      }
      out += ".EE\n";
      break;
    }
  }
}

} // namespace

std::string manPage(const CommandNode& root, const ManualText& text) {
  const CommandSpec& declaration = *root.declaration;
  std::string out = ".TH ";
  appendQuoted(out, text::uppercased(root.name));
  out += ' ';
  appendQuoted(out, text.section);
  out += ' ';
  appendQuotedValue(out, text.date);
  out += ' ';
  appendQuoted(out, text.source);
  out += ' ';
  appendQuoted(out, text.manual);
  out += '\n';
  std::string_view summary = text.summary.empty() ? declaration.abstract : text.summary;
  // The NAME line is one input line, without the trailing blanks that roff would keep.
  out += ".SH NAME\n";
  const std::size_t nameLine = out.size();
  appendRoff(out, root.name, RoffPlace::OneLine);
  if (!summary.empty()) {
    out += " \\- ";
    appendRoff(out, summary, RoffPlace::OneLine);
  }
  while (out.size() > nameLine && out.back() == ' ')
    out.pop_back();
  out += "\n.SH SYNOPSIS\n";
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
    out += ".SH ";
    appendQuoted(out, section.title);
    out += '\n';
    appendBlocks(out, section.blocks);
  }
  if (!text.seeAlso.empty()) {
    out += ".SH SEE ALSO\n";
    for (std::size_t i = 0; i < text.seeAlso.size(); ++i) {
      out += ".BR ";
      appendQuoted(out, text.seeAlso[i].name);
      // The section in parentheses, which need no escape.
      out += " \"(";
      appendRoff(out, text.seeAlso[i].section, RoffPlace::InLine);
      out += ")\"";
      if (i + 1 < text.seeAlso.size()) out += " ,";
      out += '\n';
    }
  }
  return out;
}

std::variant<std::string, DefinitionError> manualPage(const CommandSpec& root, const ManualText& text) {
  std::variant<CommandTree, DefinitionError> tree = CommandTree::build(root);
  if (const auto* error = std::get_if<DefinitionError>(&tree)) return *error;
  return manPage(std::get<CommandTree>(tree).root(), text);
}

} // namespace cairn
