// The requests that every command answers without declaring them: help, the version, the help
// dump, the completion script, and the call-back of completion scripts.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "cli/model/command.hpp"

namespace cli {

// The first argument of a completion script's call-back to the program.
inline constexpr std::string_view kCompletionMarker = "---completion";

// The long names of the built-in flags that no help screen lists.
inline constexpr std::string_view kDumpHelpFlagName = "experimental-dump-help";
inline constexpr std::string_view kCompletionScriptOptionName = "generate-completion-script";

// The long name of the version flag.
inline constexpr std::string_view kVersionFlagName = "version";

// A built-in flag as help screens and descriptions list it.
struct BuiltInFlag {
  std::vector<ArgumentName> names;
  std::string_view abstract;
};

} // namespace cli
