// Help screen: builds the overview, usage and sections of a command, and lays them out.
#include "cli/help/help_screen.hpp"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <span>
#include <string_view>
#include <utility>

#include "cli/help/terminal_width.hpp"
#include "cli/help/usage.hpp"
#include "cli/help/wrap.hpp"
#include "cli/model/naming.hpp"
#include "cli/text/graphemes.hpp"
#include "cli/text/strings.hpp"

namespace cli {
namespace {

constexpr std::size_t kEntryIndent = 2;
constexpr std::size_t kLabelColumn = 26;
constexpr std::size_t kValueDescriptionColumn = 28;
constexpr long long kDiscussionIndent = 8;

std::string overviewText(const CommandSpec& command) {
  std::string overview(command.abstract);
  if (!command.discussion.empty()) {
    if (!overview.empty()) overview += '\n';
    overview += '\n';
    overview += command.discussion;
  }
  return overview;
}

// Short names first, then the others, each in their order: "-h, --help".
std::string namesLabel(std::span<const ArgumentName> names) {
  std::vector<std::string> spelled;
  spelled.reserve(names.size());
  for (const ArgumentName& name : names)
    if (name.isShort()) spelled.push_back(spelledName(name));
  for (const ArgumentName& name : names)
    if (!name.isShort()) spelled.push_back(spelledName(name));
  return text::join(spelled, ", ");
}

std::string argumentLabel(const ArgumentNode& argument) {
  std::string label;
  if (argument.kind() != ArgumentKind::Positional) label = namesLabel(argument.names);
  if (argument.kind() == ArgumentKind::Option) label += ' ';
  if (argument.kind() != ArgumentKind::Flag) argument.appendValuePlaceholder(label);
  return label;
}

std::string annotation(const ArgumentSpec& argument) {
  std::string values;
  // Values with descriptions are listed under the entry instead.
  if (argument.allValueDescriptions.empty()) {
    std::vector<std::string_view> listed;
    std::copy_if(argument.allValues.begin(), argument.allValues.end(), std::back_inserter(listed),
                 [](std::string_view value) { return !value.empty(); });
    values = text::join(listed, ", ");
  }
  const std::string_view defaultValue = argument.defaultValue.value_or(std::string_view{});
  if (!values.empty() && !defaultValue.empty())
    return "(values: " + values + "; default: " + std::string(defaultValue) + ")";
  if (!values.empty()) return "(values: " + values + ")";
  if (!defaultValue.empty()) return "(default: " + std::string(defaultValue) + ")";
  return {};
}

std::string joinedDescription(std::string_view abstract, const std::string& note) {
  std::string description(abstract);
  if (!description.empty() && !note.empty()) description += ' ';
  description += note;
  return description;
}

std::vector<std::pair<std::string, std::string>> valueDescriptions(const ArgumentSpec& argument) {
  std::vector<std::pair<std::string, std::string>> listed;
  if (argument.allValueDescriptions.empty()) return listed;
  for (std::string_view value : argument.allValues) {
    std::string description;
    for (const ValueDescription& entry : argument.allValueDescriptions)
      if (entry.value == value) description = entry.description;
    listed.emplace_back(value, std::move(description));
  }
  return listed;
}

// One entry for a run of consecutive definitions with the same key (a flag and its inversion).
HelpEntry argumentEntry(std::span<const ArgumentNode* const> run) {
  HelpEntry entry;
  std::string_view abstract;
  std::string_view discussion;
  text::appendJoined(entry.label, run, "/",
                     [](const ArgumentNode* argument) { return argumentLabel(*argument); });
  for (const ArgumentNode* argument : run) {
    if (abstract.empty()) abstract = argument->declaration->abstract;
    if (discussion.empty()) discussion = argument->declaration->discussion;
  }
  entry.description = joinedDescription(abstract, annotation(*run.front()->declaration));
  entry.discussion = std::string(discussion);
  entry.valueDescriptions = valueDescriptions(*run.front()->declaration);
  return entry;
}

HelpSection& sectionTitled(std::vector<HelpSection>& sections, std::string_view header) {
  auto found = std::find_if(sections.begin(), sections.end(),
                            [&](const HelpSection& section) { return section.header == header; });
  if (found != sections.end()) return *found;
  return sections.emplace_back(HelpSection{std::string(header), {}});
}

std::string subcommandLabel(const CommandNode& parent, const CommandNode& child) {
  std::string label = child.name;
  if (!child.declaration->aliases.empty()) {
    label += ", ";
    text::appendJoined(label, child.declaration->aliases, ", ");
  }
  if (parent.declaration->defaultSubcommand == child.declaration) label += " (default)";
  return label;
}

// The entries of the next `count` declared children of `parent`, from `next` on.
void appendSubcommandEntries(HelpSection& section, const CommandNode& parent, std::size_t& next,
                             std::size_t count) {
  for (const std::size_t end = next + count; next < end; ++next) {
    const CommandNode& child = *parent.children()[next];
    if (child.isDisplayed())
      section.entries.push_back(
          {subcommandLabel(parent, child), std::string(child.declaration->abstract), {}});
  }
}

// Removes the first `count` characters of `text` when they are spaces, fewer when fewer are.
std::string_view withoutLeadingSpaces(std::string_view text, std::size_t count) {
  std::size_t spaces = 0;
  while (spaces < count && spaces < text.size() && text[spaces] == ' ')
    ++spaces;
  return text.substr(spaces);
}

// `head` followed by `wrapped` (text wrapped at column `column`): on the same line when `head`
// leaves at least one space before the column, else from the next line.
void appendBesideOrBelow(std::string& out, std::string_view head, const std::string& wrapped,
                         std::size_t column) {
  out += head;
  if (wrapped.empty()) return;
  const std::size_t headLength = text::graphemeCount(head);
  if (headLength < column) {
    out += withoutLeadingSpaces(wrapped, headLength);
  } else {
    out += '\n';
    out += wrapped;
  }
}

void appendValueDescription(std::string& out, const std::pair<std::string, std::string>& value,
                            long long width) {
  const std::string head = std::string(kDiscussionIndent, ' ') + value.first;
  std::string wrapped;
  if (!value.second.empty()) {
    wrapped = wrapText(value.second, width, static_cast<long long>(kValueDescriptionColumn));
    // The "- " marker sits in the label column, before the description's first line.
    const std::string indentation(kValueDescriptionColumn, ' ');
    if (wrapped.starts_with(indentation))
      wrapped.replace(kLabelColumn, 2, "- ");
    else if (!wrapped.empty())
      wrapped.insert(0, std::string(kLabelColumn, ' ') + "- ");
  }
  appendBesideOrBelow(out, head, wrapped, kLabelColumn);
  out += '\n';
}

void appendEntry(std::string& out, const HelpEntry& entry, long long width) {
  const std::string paddedLabel = std::string(kEntryIndent, ' ') + entry.label;
  const std::string description =
      entry.description.empty() ? std::string() : wrapText(entry.description, width, kLabelColumn);
  if (entry.description.empty())
    out += paddedLabel;
  else if (description.empty() && text::graphemeCount(paddedLabel) >= kLabelColumn)
    out += paddedLabel + "\n";
  else
    appendBesideOrBelow(out, paddedLabel, description, kLabelColumn);
  out += '\n';
  if (!entry.discussion.empty()) out += wrapText(entry.discussion, width, kDiscussionIndent) + "\n";
  for (const auto& value : entry.valueDescriptions)
    appendValueDescription(out, value, width);
}

// "See 'tool help sub <subcommand>'": the words of the path, with "help" after the first one
// (the parent tool's name when there is one).
std::string subcommandHint(const CommandNode& command) {
  std::vector<std::string_view> words = command.words;
  if (const auto& parentTool = command.root().declaration->parentToolName)
    words.insert(words.begin(), *parentTool);
  words.insert(words.begin() + 1, "help");
  words.emplace_back("<subcommand>' for detailed help.");
  std::string hint = "\n  See '";
  text::appendJoined(hint, words, " ");
  return hint;
}

} // namespace

HelpScreen HelpScreen::build(const CommandNode& command, Visibility level) {
  const CommandSpec& declaration = *command.declaration;
  HelpScreen screen;
  screen.command = &command;
  screen.level = level;
  screen.overview = overviewText(declaration);
  screen.usage = usageString(command, level);

  const ArgumentNodes& visible = command.visible(level);

  HelpSection positionals{"Arguments", {}};
  std::vector<HelpSection> titled;
  HelpSection options{"Options", {}};
  for (std::size_t begin = 0; begin < visible.size();) {
    std::size_t end = begin + 1;
    while (end < visible.size() && !visible[begin]->key().empty() &&
           visible[end]->key() == visible[begin]->key())
      ++end;
    const ArgumentSpec& first = *visible[begin]->declaration;
    HelpEntry entry = argumentEntry(std::span(visible).subspan(begin, end - begin));
    if (!first.sectionTitle.empty())
      sectionTitled(titled, first.sectionTitle).entries.push_back(std::move(entry));
    else if (first.kind == ArgumentKind::Positional)
      positionals.entries.push_back(std::move(entry));
    else
      options.entries.push_back(std::move(entry));
    begin = end;
  }
  for (const ListedArgument& flag : command.builtInFlags)
    options.entries.push_back({namesLabel(flag.names), std::string(flag.declaration->abstract), {}});

  // The children stand in declaration order: the subcommands, then each group's commands.
  HelpSection subcommands{"Subcommands", {}};
  std::size_t next = 0;
  appendSubcommandEntries(subcommands, command, next, declaration.subcommands.size());
  std::vector<HelpSection> groups;
  for (const SubcommandGroup& group : declaration.groupedSubcommands) {
    // An untitled group has no header of its own; its commands join the plain list.
    HelpSection& section =
        group.title.empty() ? subcommands : sectionTitled(groups, std::string(group.title) + " Subcommands");
    appendSubcommandEntries(section, command, next, group.commands.size());
  }

  auto keep = [&](HelpSection&& section) {
    if (!section.entries.empty()) screen.sections.push_back(std::move(section));
  };
  keep(std::move(positionals));
  for (HelpSection& section : titled)
    keep(std::move(section));
  keep(std::move(options));
  const std::size_t argumentSections = screen.sections.size();
  keep(std::move(subcommands));
  for (HelpSection& section : groups)
    keep(std::move(section));
  screen.showsSubcommandHint = screen.sections.size() > argumentSections;
  return screen;
}

std::string HelpScreen::render(long long width) const {
  // Room for every text and the layout around it (the label column and line ends of each entry),
  // so that the screen is mostly written without growing; wrapped lines may still need more.
  std::size_t room = overview.size() + usage.size() + 64;
  for (const HelpSection& section : sections) {
    room += section.header.size() + 4;
    for (const HelpEntry& entry : section.entries)
      room += kLabelColumn + entry.label.size() + entry.description.size() + entry.discussion.size() + 8;
  }
  std::string out;
  out.reserve(room);
  if (!overview.empty()) out += wrapText("OVERVIEW: " + overview, width, 0) + "\n\n";
  if (!usage.empty()) out += "USAGE: " + text::hangingIndent(usage, kUsageIndent) + "\n\n";
  bool first = true;
  for (const HelpSection& section : sections) {
    if (section.entries.empty()) continue;
    if (!first) out += '\n';
    first = false;
    out += text::uppercased(section.header) + ":\n";
    for (const HelpEntry& entry : section.entries)
      appendEntry(out, entry, width);
  }
  if (showsSubcommandHint) out += subcommandHint(*command);
  return out;
}

std::string helpScreenText(const CommandNode& command, Visibility level, long long width) {
  return HelpScreen::build(command, level).render(width);
}

} // namespace cli
