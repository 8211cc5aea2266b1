// Help screen: builds the overview, usage and sections of a command, and lays them out.
#include "cli/help/help_screen.hpp"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>
#include <utility>

#include "cli/help/terminal_width.hpp"
#include "cli/help/usage.hpp"
#include "cli/help/wrap.hpp"
#include "cli/model/built_ins.hpp"
#include "cli/model/command_view.hpp"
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
std::string namesLabel(const std::vector<ArgumentName>& names) {
  std::vector<std::string> spelled;
  spelled.reserve(names.size());
  for (const ArgumentName& name : names)
    if (name.isShort()) spelled.push_back(spelledName(name));
  for (const ArgumentName& name : names)
    if (!name.isShort()) spelled.push_back(spelledName(name));
  return text::join(spelled, ", ");
}

std::string argumentLabel(const ArgumentSpec& argument) {
  const ArgumentView& view = argumentView(argument);
  if (argument.kind == ArgumentKind::Positional) return "<" + view.valueName + ">";
  std::string label = namesLabel(view.names);
  if (argument.kind == ArgumentKind::Option) label += " <" + view.valueName + ">";
  return label;
}

std::string annotation(const ArgumentSpec& argument) {
  std::string values;
  // Values with descriptions are listed under the entry instead.
  if (argument.allValueDescriptions.empty()) {
    for (std::string_view value : argument.allValues) {
      if (value.empty()) continue;
      if (!values.empty()) values += ", ";
      values += value;
    }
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
HelpEntry argumentEntry(std::span<const ArgumentSpec* const> run) {
  HelpEntry entry;
  std::string_view abstract;
  std::string_view discussion;
  for (const ArgumentSpec* argument : run) {
    if (!entry.label.empty()) entry.label += '/';
    entry.label += argumentLabel(*argument);
    if (abstract.empty()) abstract = argument->abstract;
    if (discussion.empty()) discussion = argument->discussion;
  }
  entry.description = joinedDescription(abstract, annotation(*run.front()));
  entry.discussion = std::string(discussion);
  entry.valueDescriptions = valueDescriptions(*run.front());
  return entry;
}

HelpSection& sectionTitled(std::vector<HelpSection>& sections, std::string_view header) {
  auto found = std::find_if(sections.begin(), sections.end(),
                            [&](const HelpSection& section) { return section.header == header; });
  if (found != sections.end()) return *found;
  return sections.emplace_back(HelpSection{std::string(header), {}});
}

std::string subcommandLabel(const CommandSpec& parent, const CommandSpec& child) {
  std::string label = commandName(child);
  for (std::string_view alias : child.aliases) {
    label += ", ";
    label += alias;
  }
  if (parent.defaultSubcommand == &child) label += " (default)";
  return label;
}

void appendSubcommandEntries(HelpSection& section, const CommandSpec& parent,
                             std::span<const CommandSpec* const> children) {
  for (const CommandSpec* child : children)
    if (child->shouldDisplay)
      section.entries.push_back({subcommandLabel(parent, *child), std::string(child->abstract), {}});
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

std::string subcommandHint(const CommandPath& path) {
  std::vector<std::string_view> words = commandWords(path);
  if (path.front()->parentToolName) words.insert(words.begin(), *path.front()->parentToolName);
  words.insert(words.begin() + 1, "help");
  std::string hint = "\n  See '";
  for (std::string_view word : words) {
    hint += word;
    hint += ' ';
  }
  hint += "<subcommand>' for detailed help.";
  return hint;
}

} // namespace

HelpScreen HelpScreen::build(const CommandPath& path, Visibility level) {
  const CommandSpec& command = *path.back();
  HelpScreen screen;
  screen.path = path;
  screen.level = level;
  screen.overview = overviewText(command);
  screen.usage = usageString(path, level);

  const std::vector<const ArgumentSpec*>& visible = visibleArguments(command, level);

  HelpSection positionals{"Arguments", {}};
  std::vector<HelpSection> titled;
  HelpSection options{"Options", {}};
  for (std::size_t begin = 0; begin < visible.size();) {
    std::size_t end = begin + 1;
    while (end < visible.size() && !visible[begin]->key.empty() && visible[end]->key == visible[begin]->key)
      ++end;
    const ArgumentSpec& first = *visible[begin];
    HelpEntry entry = argumentEntry(std::span(visible).subspan(begin, end - begin));
    if (!first.sectionTitle.empty())
      sectionTitled(titled, first.sectionTitle).entries.push_back(std::move(entry));
    else if (first.kind == ArgumentKind::Positional)
      positionals.entries.push_back(std::move(entry));
    else
      options.entries.push_back(std::move(entry));
    begin = end;
  }
  for (const BuiltInFlag& flag : builtInFlags(path))
    options.entries.push_back({namesLabel(flag.names), std::string(flag.abstract), {}});

  HelpSection subcommands{"Subcommands", {}};
  appendSubcommandEntries(subcommands, command, command.subcommands);
  std::vector<HelpSection> groups;
  for (const SubcommandGroup& group : command.groupedSubcommands) {
    // An untitled group has no header of its own; its commands join the plain list.
    HelpSection& section =
        group.title.empty() ? subcommands : sectionTitled(groups, std::string(group.title) + " Subcommands");
    appendSubcommandEntries(section, command, group.commands);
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
  std::string out;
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
  if (showsSubcommandHint) out += subcommandHint(path);
  return out;
}

std::string helpScreenText(const CommandPath& path, Visibility level, long long width) {
  return HelpScreen::build(path, level).render(width);
}

} // namespace cli
