/*
 * Derives the flags a command path offers without declaring them: version before help, each left
 * out when the path gives nothing for it.
 */
#include "cli/model/built_ins.hpp"

#include <algorithm>
#include <string>

#include "cli/model/naming.hpp"

namespace cli {

std::optional<std::string_view> pathVersion(const CommandPath& path) {
  // Searching backwards lets the last non-empty version win: "1.0", "2.0", "" along the path gives
  // "2.0".
  auto last =
      std::find_if(path.rbegin(), path.rend(), [](const CommandSpec* c) { return !c->version.empty(); });
  if (last == path.rend()) return std::nullopt;
  return (*last)->version;
}

std::vector<BuiltInFlag> builtInFlags(const CommandPath& path) {
  std::vector<BuiltInFlag> flags;
  if (pathVersion(path))
    flags.push_back({{ArgumentName::longName(std::string(kVersionFlagName))}, "Show the version."});
  const std::vector<ArgumentName>& helpNames = effectiveHelpNames(path, Visibility::Default);
  if (!helpNames.empty()) flags.push_back({helpNames, "Show help information."});
  return flags;
}

} // namespace cli
