// Help screen: appends the overview, usage and sections of a command, entry by entry.
#include "cli/help/help_screen.hpp"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>

#include "cli/help/usage.hpp"
#include "cli/help/wrap.hpp"
#include "cli/model/naming.hpp"
#include "cli/text/graphemes.hpp"
#include "cli/text/strings.hpp"

namespace cairn {
namespace {

constexpr std::size_t kEntryIndent = 2;
constexpr std::size_t kLabelColumn = 26;
constexpr long long kValueDescriptionColumn = 28;
constexpr long long kDiscussionIndent = 8;
// Room for a screen of a few entries, so that most screens are written without growing.
constexpr std::size_t kScreenRoom = 2048;

// Short names first, then the others, each in their order: "-h, --help".
void appendNamesLabel(std::string& out, std::span<const ArgumentName> names) {
  bool first = true;
  for (bool shortNames : {true, false}) {
    for (const ArgumentName& name : names) {
      if (name.isShort() != shortNames) continue;
      if (!first) out += ", ";
      first = false;
      appendSpelledName(out, name);
    }
  }
}

void appendArgumentLabel(std::string& out, const ArgumentNode& argument) {
  if (argument.kind() != ArgumentKind::Positional) appendNamesLabel(out, argument.names);
  if (argument.kind() == ArgumentKind::Option) out += ' ';
  if (argument.kind() != ArgumentKind::Flag) argument.appendValuePlaceholder(out);
}

// Whether `argument` has an annotation: a default value, or values without descriptions.
bool hasAnnotation(const ArgumentSpec& argument) {
  if (!argument.defaultValue.value_or(std::string_view{}).empty()) return true;
  return argument.allValueDescriptions.empty() &&
         std::any_of(argument.allValues.begin(), argument.allValues.end(),
                     [](std::string_view value) { return !value.empty(); });
}

// Appends the annotation of `argument`: "(values: a, b; default: a)", "(values: a, b)",
// "(default: a)", or nothing. Values with descriptions are listed under the entry instead.
void appendAnnotation(std::string& out, const ArgumentSpec& argument) {
  const std::string_view defaultValue = argument.defaultValue.value_or(std::string_view{});
  bool hasValues = false;
  if (argument.allValueDescriptions.empty()) {
    for (std::string_view value : argument.allValues) {
      if (value.empty()) continue;
      out += hasValues ? ", " : "(values: ";
      hasValues = true;
      out += value;
    }
  }
  if (!defaultValue.empty()) out.append(hasValues ? "; default: " : "(default: ").append(defaultValue);
  if (hasValues || !defaultValue.empty()) out += ')';
}

// The screen being appended to `out` at one width.
class ScreenWriter {
public:
  ScreenWriter(std::string& out, long long width) : out_(out), width_(width) {}

  std::string& out() { return out_; }

  // Appends "OVERVIEW: " and the overview of `command` wrapped at column 0 as one text: the abstract,
  // then a blank line and the discussion; nothing when both are empty.
  void appendOverview(const CommandSpec& command) {
    if (command.abstract.empty() && command.discussion.empty()) return;
    scratch_.assign("OVERVIEW: ").append(command.abstract);
    if (!command.discussion.empty()) {
      if (!command.abstract.empty()) scratch_ += '\n';
      scratch_ += '\n';
      scratch_ += command.discussion;
    }
    cairn::appendWrapped(out_, scratch_, width_, 0);
    out_ += "\n\n";
  }

  // Ends an entry whose padded label the caller appended from `labelStart` on: its description in
  // the label column, beside the label when the label leaves room, else below it; then the
  // discussion and the values with their descriptions.
  void endEntry(std::size_t labelStart, std::string_view description, std::string_view discussion = {},
                const ArgumentSpec* values = nullptr) {
    if (!description.empty()) {
      const std::size_t labelLength = text::graphemeCount(std::string_view(out_).substr(labelStart));
      if (labelLength < kLabelColumn) {
        cairn::appendWrapped(out_, description, width_, kLabelColumn, kLabelColumn - labelLength);
      } else {
        out_ += '\n';
        cairn::appendWrapped(out_, description, width_, kLabelColumn);
      }
    }
    out_ += '\n';
    if (!discussion.empty()) {
      cairn::appendWrapped(out_, discussion, width_, kDiscussionIndent);
      out_ += '\n';
    }
    if (values != nullptr) appendValueDescriptions(*values);
  }

  // The entry of a run of consecutive arguments with the same key (a flag and its inversion): their
  // labels joined by "/", the first abstract and discussion that are not empty.
  void appendArgumentEntry(std::span<const ArgumentNode* const> run) {
    const std::size_t labelStart = out_.size();
    out_.append(kEntryIndent, ' ');
    std::string_view abstract;
    std::string_view discussion;
    for (const ArgumentNode* argument : run) {
      if (argument != run.front()) out_ += '/';
      appendArgumentLabel(out_, *argument);
      if (abstract.empty()) abstract = argument->declaration->abstract;
      if (discussion.empty()) discussion = argument->declaration->discussion;
    }
    const ArgumentSpec& first = *run.front()->declaration;
    std::string_view description = abstract;
    if (hasAnnotation(first)) {
      // The abstract and the annotation are wrapped as one text.
      scratch_.assign(abstract);
      if (!abstract.empty()) scratch_ += ' ';
      appendAnnotation(scratch_, first);
      description = scratch_;
    }
    endEntry(labelStart, description, discussion, first.allValueDescriptions.empty() ? nullptr : &first);
  }

private:
  // Each value of `argument` on a line of its own after 8 spaces, then "- " and its description in
  // the label column (on the next line when the value reaches it), later lines in column 28.
  void appendValueDescriptions(const ArgumentSpec& argument) {
    for (std::string_view value : argument.allValues) {
      std::string_view description;
      for (const ValueDescription& entry : argument.allValueDescriptions)
        if (entry.value == value) description = entry.description;
      const std::size_t headStart = out_.size();
      out_.append(static_cast<std::size_t>(kDiscussionIndent), ' ');
      out_ += value;
      if (!description.empty()) {
        const std::size_t headLength = text::graphemeCount(std::string_view(out_).substr(headStart));
        const std::size_t beforeMarker = out_.size();
        if (headLength < kLabelColumn) {
          out_.append(kLabelColumn - headLength, ' ');
        } else {
          out_ += '\n';
          out_.append(kLabelColumn, ' ');
        }
        out_ += "- ";
        const std::size_t afterMarker = out_.size();
        cairn::appendWrapped(out_, description, width_, kValueDescriptionColumn, 0);
        // A width that leaves no room for the description leaves out the marker as well.
        if (out_.size() == afterMarker) out_.resize(beforeMarker);
      }
      out_ += '\n';
    }
  }

  std::string& out_;
  long long width_;
  // A text that is wrapped as one but put together from parts, in a buffer that the whole screen
  // reuses.
  std::string scratch_{};
};

// Appends a section: its header upper-cased (`title` and `suffix`) and ":", then what
// `appendEntries` appends; nothing at all when that is nothing. Sections after the first one
// written are set off by a blank line. Gives whether the section was written.
template <typename AppendEntries>
bool appendSection(std::string& out, bool& anyWritten, std::string_view title, std::string_view suffix,
                   AppendEntries appendEntries) {
  const std::size_t start = out.size();
  if (anyWritten) out += '\n';
  text::appendUppercased(out, title);
  text::appendUppercased(out, suffix);
  out += ":\n";
  const std::size_t entriesStart = out.size();
  appendEntries();
  if (out.size() == entriesStart) {
    out.resize(start);
    return false;
  }
  anyWritten = true;
  return true;
}

// The end of the run of consecutive arguments from `begin` on that share a non-empty key.
std::size_t runEnd(const ArgumentNodes& arguments, std::size_t begin) {
  std::size_t end = begin + 1;
  while (end < arguments.size() && !arguments[begin]->key().empty() &&
         arguments[end]->key() == arguments[begin]->key())
    ++end;
  return end;
}

// Calls `visit` with each run of `arguments` (see `runEnd`) and its start.
template <typename Visit> void forEachRun(const ArgumentNodes& arguments, Visit visit) {
  for (std::size_t begin = 0; begin < arguments.size();) {
    const std::size_t end = runEnd(arguments, begin);
    visit(std::span(arguments).subspan(begin, end - begin), begin);
    begin = end;
  }
}

// True when a run before `before` stands under the title `title`: its section is written already.
bool titleComesEarlier(const ArgumentNodes& arguments, std::size_t before, std::string_view title) {
  for (std::size_t begin = 0; begin < before; begin = runEnd(arguments, begin))
    if (arguments[begin]->declaration->sectionTitle == title) return true;
  return false;
}

// The argument sections: positional arguments, then one per group title in the order the titles
// first occur, then the options and the built-in flags.
void appendArgumentSections(ScreenWriter& writer, bool& anyWritten, const CommandNode& command,
                            Visibility level) {
  const ArgumentNodes& visible = command.visible(level);
  auto appendRuns = [&](auto belongs) {
    forEachRun(visible, [&](std::span<const ArgumentNode* const> run, std::size_t) {
      if (belongs(*run.front()->declaration)) writer.appendArgumentEntry(run);
    });
  };
  auto any = [&](auto holds) {
    return std::any_of(visible.begin(), visible.end(),
                       [&](const ArgumentNode* argument) { return holds(*argument->declaration); });
  };
  // Most commands have options alone: the sections that no argument could fill are not looked for.
  if (any([](const ArgumentSpec& argument) { return argument.kind == ArgumentKind::Positional; })) {
    appendSection(writer.out(), anyWritten, "Arguments", "", [&] {
      appendRuns([](const ArgumentSpec& first) {
        return first.sectionTitle.empty() && first.kind == ArgumentKind::Positional;
      });
    });
  }
  if (any([](const ArgumentSpec& argument) { return !argument.sectionTitle.empty(); })) {
    forEachRun(visible, [&](std::span<const ArgumentNode* const> run, std::size_t begin) {
      const std::string_view title = run.front()->declaration->sectionTitle;
      if (title.empty() || titleComesEarlier(visible, begin, title)) return;
      appendSection(writer.out(), anyWritten, title, "", [&] {
        appendRuns([&](const ArgumentSpec& first) { return first.sectionTitle == title; });
      });
    });
  }
  appendSection(writer.out(), anyWritten, "Options", "", [&] {
    appendRuns([](const ArgumentSpec& first) {
      return first.sectionTitle.empty() && first.kind != ArgumentKind::Positional;
    });
    for (const ListedArgument& flag : command.builtInFlags) {
      const std::size_t labelStart = writer.out().size();
      writer.out().append(kEntryIndent, ' ');
      appendNamesLabel(writer.out(), flag.names);
      writer.endEntry(labelStart, flag.declaration->abstract);
    }
  });
}

// The entries of the displayed commands of `commands`, children of `parent`: the command name, its
// aliases and " (default)" for the default subcommand, then the abstract.
void appendSubcommandEntries(ScreenWriter& writer, const CommandSpec& parent,
                             std::span<const CommandSpec* const> commands) {
  std::string& out = writer.out();
  for (const CommandSpec* child : commands) {
    if (!child->shouldDisplay) continue;
    const std::size_t labelStart = out.size();
    out.append(kEntryIndent, ' ');
    appendCommandName(out, *child);
    for (std::string_view alias : child->aliases)
      out.append(", ").append(alias);
    if (parent.defaultSubcommand == child) out += " (default)";
    writer.endEntry(labelStart, child->abstract);
  }
}

// The subcommand sections, read from the declarations of the children (none of them is resolved):
// the subcommands and the untitled groups' commands, then one section per group title, in the order
// the titles first occur. Gives whether any was written.
bool appendSubcommandSections(ScreenWriter& writer, bool& anyWritten, const CommandSpec& command) {
  const std::span<const SubcommandGroup> groups = command.groupedSubcommands;
  bool written = appendSection(writer.out(), anyWritten, "Subcommands", "", [&] {
    appendSubcommandEntries(writer, command, command.subcommands);
    for (const SubcommandGroup& group : groups)
      if (group.title.empty()) appendSubcommandEntries(writer, command, group.commands);
  });
  for (std::size_t at = 0; at < groups.size(); ++at) {
    const std::string_view title = groups[at].title;
    auto sameTitle = [&](const SubcommandGroup& group) { return group.title == title; };
    if (title.empty() ||
        std::any_of(groups.begin(), groups.begin() + static_cast<std::ptrdiff_t>(at), sameTitle))
      continue;
    written |= appendSection(writer.out(), anyWritten, title, " Subcommands", [&] {
      for (const SubcommandGroup& group : groups.subspan(at))
        if (sameTitle(group)) appendSubcommandEntries(writer, command, group.commands);
    });
  }
  return written;
}

// "See 'tool help sub <subcommand>' for detailed help.": the words of the path, with "help" after
// the first one (the parent tool's name when there is one).
void appendSubcommandHint(std::string& out, const CommandNode& command) {
  out += "\n  See '";
  std::span<const std::string_view> words = command.words;
  if (const auto& parentTool = command.root().declaration->parentToolName) {
    out += *parentTool;
  } else if (!words.empty()) {
    out += words.front();
    words = words.subspan(1);
  }
  out += " help";
  for (std::string_view word : words)
    out.append(" ").append(word);
  out += " <subcommand>' for detailed help.";
}

} // namespace

void appendHelpScreen(std::string& out, const CommandNode& command, Visibility level, long long width) {
  const CommandSpec& declaration = *command.declaration;
  ScreenWriter writer(out, width);
  writer.appendOverview(declaration);
  if (appendUsageLine(out, "USAGE: ", command, level)) out += "\n\n";
  bool anyWritten = false;
  appendArgumentSections(writer, anyWritten, command, level);
  if (appendSubcommandSections(writer, anyWritten, declaration)) appendSubcommandHint(out, command);
}

std::string helpScreenText(const CommandNode& command, Visibility level, long long width) {
  std::string text;
  text.reserve(kScreenRoom);
  appendHelpScreen(text, command, level, width);
  return text;
}

} // namespace cairn
