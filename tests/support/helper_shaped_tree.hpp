// A fixture tree shaped like the helper's, for the layer's own tests: a root "helper" with one
// subcommand that takes one required option and rejects a value with "/". The built-in `help`
// child comes from the resolved tree. Also the usage blocks and help line its failures end with.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "cairn/command.hpp"
#include "cairn/values.hpp"
#include "cli/model/tree.hpp"

namespace helper_shape {

inline std::optional<std::string> rejectSlash(const cairn::ValueTable& values) {
  std::optional<std::string_view> identifier = values.text("serviceIdentifier");
  if (!identifier || identifier->find('/') == std::string_view::npos) return std::nullopt;
  return "The service identifier '" + std::string(*identifier) + "' must not contain '/'.";
}

inline constexpr cairn::ArgumentSpec kReloadArguments[] = {
    {.key = "serviceIdentifier",
     .kind = cairn::ArgumentKind::Option,
     .abstract = "The service identifier of the service."},
};

inline constexpr cairn::CommandSpec kReload = {
    .typeName = "ReloadLaunchAgent",
    .moduleName = "Helper",
    .abstract = "Reload the launch agent",
    .arguments = kReloadArguments,
    .validate = rejectSlash,
};

inline constexpr const cairn::CommandSpec* kHelperChildren[] = {&kReload};

inline constexpr cairn::CommandSpec kHelper = {
    .typeName = "Helper",
    .moduleName = "Helper",
    .commandName = "helper",
    .abstract = "Helper CLI for Corvallo",
    .subcommands = kHelperChildren,
};

// The resolved tree of `kHelper`, built once.
inline const cairn::CommandTree& helperTree() {
  static const cairn::CommandTree tree = std::get<cairn::CommandTree>(cairn::CommandTree::build(kHelper));
  return tree;
}

// The usage blocks and help line that the tree's failures end with.
inline const std::string kRootUsage = "Usage: helper <subcommand>\n"
                                      "  See 'helper --help' for more information.\n";
inline const std::string kReloadUsage =
    "Usage: helper reload-launch-agent --service-identifier <service-identifier>\n"
    "  See 'helper reload-launch-agent --help' for more information.\n";
inline const std::string kReloadHelpLine =
    "Help:  --service-identifier <service-identifier>  The service identifier of the service.\n";

} // namespace helper_shape
