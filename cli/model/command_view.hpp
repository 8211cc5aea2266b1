// Resolved views of commands and arguments: the names and texts that their declarations give,
// derived at the first lookup and kept for the rest of the process, so that no stage derives
// them again at each lookup.
//
// Views are found by the address of the declaration, so a declaration must stay as it is for as
// long as the process runs, as the constant data of a command tree does (a set of `constexpr`
// objects). A debug build derives the view again at every lookup and stops when it differs, so a
// declaration that changes in place, such as one on the stack, is found at once.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "cli/model/command.hpp"

namespace cli {

struct ArgumentView {
  std::vector<ArgumentName> names{};           // `argumentNames`
  std::optional<ArgumentName> preferredName{}; // `preferredName(names)`
  std::string valueName{};                     // `valueName`
  std::string synopsis{};                      // `argumentSynopsis`, as the usage string shows it
  friend bool operator==(const ArgumentView&, const ArgumentView&) = default;
};

struct CommandView {
  std::string name{}; // the declared command name, else the hyphenated type name
  // The arguments shown at the default, the hidden and the private level (every argument), in
  // declaration order.
  std::array<std::vector<const ArgumentSpec*>, 3> visible{};
  // The help names the command declares, at the default and at the hidden level; none when it
  // declares none and those of the command above it apply.
  std::optional<std::array<std::vector<ArgumentName>, 2>> helpNames{};
  friend bool operator==(const CommandView&, const CommandView&) = default;
};

// The view of `argument`, derived at the first call for its address.
const ArgumentView& argumentView(const ArgumentSpec& argument);

// The view of `command`, derived at the first call for its address.
const CommandView& commandView(const CommandSpec& command);

} // namespace cli
