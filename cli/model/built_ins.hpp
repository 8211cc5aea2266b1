// The requests that every command answers without declaring them, as one table: help at the
// default and the hidden level, the help dump, the version, the completion script and the
// call-back of completion scripts; with their names, where each applies and their texts.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "cairn/command.hpp"

namespace cairn {

// In the order the parser ranks them when a command line holds several.
enum class BuiltInKind { Help, HiddenHelp, DumpHelp, Version, CompletionScript, CompletionCallback };

// Where a built-in request is recognised.
enum class BuiltInScope {
  HelpNames,         // a help name in force on the path, at the default level (`CommandNode::helpNamesAt`)
  HiddenHelpNames,   // a help name in force on the path, at the hidden level
  EveryCommand,      // its long name, on every path
  WithVersion,       // its long name, on a path with a version
  WithoutParentTool, // its long name anywhere before "--", while the root has no parent tool name
  FirstArgument,     // its name as the whole first argument
};

struct BuiltInRequest {
  BuiltInKind kind;
  // The long name without its dashes; the whole first argument for the call-back; empty for help,
  // whose names are the help names in force.
  std::string_view name;
  BuiltInScope scope;
  // The text that help screens and the outputs describing the tree list it with; empty for a request
  // they never list.
  std::string_view abstract;
  // The manual page's entry of a request that only the manual lists, beside the commands' own
  // options: its first sentence (the shells the program writes scripts for follow it, for the
  // completion script) and the paragraph after it; empty for the others.
  std::string_view manualAbstract = "";
  std::string_view manualDiscussion = "";
};

inline constexpr std::array<BuiltInRequest, 6> kBuiltInRequests = {{
    {BuiltInKind::Help, "", BuiltInScope::HelpNames, "Show help information."},
    {BuiltInKind::HiddenHelp, "", BuiltInScope::HiddenHelpNames, ""},
    {BuiltInKind::DumpHelp, "experimental-dump-help", BuiltInScope::EveryCommand, "",
     "Write a JSON description of the command and the commands below it.",
     "Every command takes it; a help option on the same command line wins over it."},
    {BuiltInKind::Version, "version", BuiltInScope::WithVersion, "Show the version."},
    {BuiltInKind::CompletionScript, "generate-completion-script", BuiltInScope::WithoutParentTool, "",
     "Write the completion script for the named shell",
     "The shell's name follows as the next word or after \"=\"; without it, the shell is the last part "
     "of the path in the SHELL environment variable. The option counts anywhere before \"--\", and the "
     "script covers every command."},
    {BuiltInKind::CompletionCallback, "---completion", BuiltInScope::FirstArgument, ""},
}};

// The entry of `kind`.
constexpr const BuiltInRequest& builtIn(BuiltInKind kind) {
  return kBuiltInRequests[static_cast<std::size_t>(kind)];
}

// The first argument of a completion script's call-back to the program.
inline constexpr std::string_view kCompletionMarker = builtIn(BuiltInKind::CompletionCallback).name;

// The listed requests in the order help screens and the outputs describing the tree list them.
inline constexpr BuiltInKind kListedBuiltIns[] = {BuiltInKind::Version, BuiltInKind::Help};

// The declaration of a listed request as a flag, the names aside (they are those in force on the
// node that lists it): optional, single, default visibility and strategy, with the table's text.
constexpr ArgumentSpec builtInFlagDeclaration(BuiltInKind kind) {
  return {.kind = ArgumentKind::Flag, .abstract = builtIn(kind).abstract, .isOptional = true};
}
inline constexpr ArgumentSpec kListedBuiltInDeclarations[] = {builtInFlagDeclaration(kListedBuiltIns[0]),
                                                              builtInFlagDeclaration(kListedBuiltIns[1])};

} // namespace cairn
