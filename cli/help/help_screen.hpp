// Help screen: the overview, usage line, sections and entries of one command.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "cli/model/tree.hpp"

namespace cli {

struct HelpEntry {
  std::string label{};
  std::string description{};
  std::string discussion{};
  // Values listed under the entry, with their descriptions (arguments with value descriptions).
  std::vector<std::pair<std::string, std::string>> valueDescriptions{};
};

struct HelpSection {
  std::string header{}; // "Arguments", a group title, "Options", "Subcommands", "<title> Subcommands"
  std::vector<HelpEntry> entries{};
};

struct HelpScreen {
  const CommandNode* command = nullptr;
  Visibility level = Visibility::Default;
  std::string overview{};
  std::string usage{};
  std::vector<HelpSection> sections{};
  bool showsSubcommandHint = false;

  // Builds the screen of `command` at `level`.
  static HelpScreen build(const CommandNode& command, Visibility level);
  // The help text at `width` (descriptions in column 26, wrapped to `width`): ends with the
  // subcommand hint when there is one, else with the line feed of the last entry.
  std::string render(long long width) const;
};

// `HelpScreen::build(command, level).render(width)`.
std::string helpScreenText(const CommandNode& command, Visibility level, long long width);

} // namespace cli
